/*
 * These tests play two-tile boards and check what a tile shows: its back or face, selection frame,
 * hint effect, gray pictures and theme sprites. A case builds its board with Play, finds a tile
 * with At, acts on it by Tap, TurnOver or a board call, and steps time until the flip or fade is
 * over before looking. The themed cases put a DataManager with a loaded theme in place first and
 * compare the tile's sprites with the ones it hands out, so they depend on SetUp running before
 * Play.
 */
#include "tests/game/board/BoardPlayFixture.h"

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"

namespace {

using namespace boardtest;
using game::Card;

class TileDisplay : public BoardPlayFixture {
protected:
    // One free face-down tile F (face 4) showing its back and a plain tile N of the same face beside it.
    Card* FaceDownPair()
    {
        m_FaceDown = 1;
        Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {4, 4}, {P(0, 0, 0)});
        Card* f = At(P(0, 0, 0));
        // isTurnOver is true while the back is up and false while the face shows, so a face-down
        // tile starts with true.
        EXPECT_TRUE(f->isTurnOver);
        return f;
    }
    static bool BackShows(const Card* card) { return card->BackBg->GetObject()->ActiveSelf(); }
};

TEST_F(TileDisplay, TurnOverOfATileThatIsNotFaceDownChangesNothing)
{
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {4, 4});
    Card* n = At(P(4, 0, 0));
    // The first argument asks for the face when true and the back when false. This tile was not
    // dealt face down, so the request for its back must be ignored.
    n->TurnOver(false, true, false);
    Step(20);
    EXPECT_FALSE(n->isTurnOver);
    EXPECT_FALSE(BackShows(n));
    EXPECT_FALSE(n->SelecEffect->ActiveSelf()) << "not even the frame";
}

TEST_F(TileDisplay, FaceDownTileShowsItsFaceWhileSelectedAndKeepsItWhenRemoved)
{
    Card* f = FaceDownPair();
    Tap(f);
    EXPECT_TRUE(f->isTurnOver) << "the side changes at the end of the flip";
    StepSeconds(0.22f);
    EXPECT_FALSE(f->isTurnOver);
    EXPECT_FALSE(BackShows(f));
    EXPECT_TRUE(f->SelecEffect->ActiveSelf());

    Tap(f); // deselect: back again
    StepSeconds(0.22f);
    EXPECT_TRUE(f->isTurnOver);
    EXPECT_TRUE(BackShows(f));

    Tap(f);
    StepSeconds(0.22f);
    // Both tiles carry face 4, so tapping the second one while the first is selected removes the
    // pair. The pointer to the first tile is still read afterwards.
    Tap(At(P(4, 0, 0)));
    StepSeconds(0.3f);
    EXPECT_FALSE(f->isTurnOver) << "a removed face-down tile keeps its face showing";
}

TEST_F(TileDisplay, TwoQuickFlipsEndAsOneWould)
{
    struct Case {
        const char* name;
        bool first;  // face asked first
        bool second; // then this, within the first flip
        bool back;   // side at the end
    };
    const Case cases[] = {
        {"face twice", true, true, false},
        {"face, then back again", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case deals a new pair, so both start from the back and not from the side the
        // previous case ended on.
        Card* f = FaceDownPair();
        f->TurnOver(c.first, false, false);
        Step(3);
        f->TurnOver(c.second, false, false);
        StepSeconds(0.6f);
        EXPECT_EQ(f->isTurnOver, c.back);
        EXPECT_EQ(BackShows(f), c.back);
        EXPECT_FALSE(f->IsFlipping());
        // The flip turns the tile about y. A second request that breaks into the first must not
        // leave it resting at an angle.
        EXPECT_FLOAT_EQ(f->GetTransform()->LocalEulerAngles().y, 0);
    }
}

TEST_F(TileDisplay, HintingASelectedTileClearsItsFrameAndKeepsItsFace)
{
    Card* f = FaceDownPair();
    Tap(f);
    StepSeconds(0.22f);
    // The board holds a single pair, so the hint has to include the tile that is already selected.
    ASSERT_TRUE(m_Board->UseHintProp());
    StepSeconds(0.3f);
    EXPECT_FALSE(f->isSelected);
    EXPECT_FALSE(f->SelecEffect->ActiveSelf());
    EXPECT_TRUE(f->HintEffect->ActiveSelf());
    EXPECT_FALSE(f->isTurnOver);
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr);
}

TEST_F(TileDisplay, DeadEndFadesTheGrayPicturesInOverTwoSeconds)
{
    // Faces 1 and 2 do not match, so the board has no move from the start.
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {1, 2}, {}, false);
    StepSeconds(0.5f);
    Card* tile = At(P(0, 0, 0));
    for (engine::Image* gray : {tile->GrayBg.Get(), tile->GrayIcon.Get()}) {
        EXPECT_TRUE(gray->GetObject()->ActiveSelf());
        // A linear two-second fade starting at once would already stand at 0.25 after half a
        // second, so the bound of 0.2 also requires a later or slower start.
        EXPECT_LT(gray->GetColor().a, 0.2f);
    }
    StepSeconds(2.0f);
    for (engine::Image* gray : {tile->GrayBg.Get(), tile->GrayIcon.Get(), tile->GrayBackBg.Get()})
        EXPECT_FLOAT_EQ(gray->GetColor().a, 1);
}

// With the generated tile theme of the build loaded into a data store.
class ThemedTile : public TileDisplay {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        TileDisplay::SetUp();
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        // The style is chosen before LoadTheme so that the theme loaded is the one for style 1.
        game::PlayerDataModule::Instance().SetCurrentStyle(1);
        m_Data->LoadTheme();
        // Without a generated theme the tests are skipped, not failed. GoogleTest still runs
        // TearDown after a skip here, so the preferences store is removed either way.
        if (!m_Data->CurrentTheme)
            GTEST_SKIP() << "no generated tile theme";
    }
    void TearDown() override
    {
        TileDisplay::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    game::DataManager* m_Data = nullptr;
};

TEST_F(ThemedTile, PicturesFollowTheThemeLuckyFlagAndBack)
{
    m_FaceDown = 1;
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {17, 17}, {P(0, 0, 0)});
    Card* f = At(P(0, 0, 0));
    Card* n = At(P(4, 0, 0));
    EXPECT_EQ(n->m_Icon->GetSprite(), m_Data->CardIcon(17));
    EXPECT_EQ(n->GrayIcon->GetSprite(), m_Data->CardIcon(17));
    EXPECT_EQ(n->m_ImageBackground->GetSprite(), m_Data->CardBg());
    EXPECT_EQ(f->BackBg->GetSprite(), m_Data->CardBackBg());
    EXPECT_EQ(n->m_Icon->GetRectTransform()->SizeDelta().x, m_Data->CardIcon(17)->Width());

    n->SetIsFindCardProp(true);
    EXPECT_EQ(n->m_ImageBackground->GetSprite(), m_Data->CardLuckyBg());
    EXPECT_EQ(n->GrayBg->GetSprite(), m_Data->CardLuckyBg());
    n->SetIsFindCardProp(false);
    EXPECT_EQ(n->m_ImageBackground->GetSprite(), m_Data->CardBg());
    EXPECT_EQ(n->GrayBg->GetSprite(), m_Data->CardBg());
    EXPECT_EQ(n->m_Icon->GetSprite(), m_Data->CardIcon(17)) << "the face is untouched";
}

TEST_F(ThemedTile, FaceOutsideTheThemeStillGetsItsBackgroundAndBackWithALogLine)
{
    for (const int face : {0, 39, -5}) {
        SCOPED_TRACE(face);
        // A new capture for each face means the warning must come from this board. It is opened
        // before Play because the pictures are set while the board is built.
        engine::LogCapture log;
        Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {face, face}, {P(0, 0, 0)});
        Card* tile = At(P(0, 0, 0));
        EXPECT_EQ(tile->m_ImageBackground->GetSprite(), m_Data->CardBg());
        EXPECT_EQ(tile->BackBg->GetSprite(), m_Data->CardBackBg());
        EXPECT_FALSE(tile->m_Icon->GetSprite());
        EXPECT_FALSE(tile->m_Icon->Enabled()) << "no plain rectangle where the face would be";
        EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
    }
}

TEST_F(ThemedTile, ThemeRefreshPutsTheNewThemeOnEveryLiveTile)
{
    Play(Level({P(0, 0, 0), P(4, 0, 0)}, 1), {3, 3});
    game::PlayerDataModule::Instance().SetCurrentStyle(2);
    // The test does not call LoadTheme again, so the new bundle has to be in place by the time
    // this returns. The expected sprites are read from the data store afterwards and belong to
    // style 2.
    m_Board->RefreshCardTheme();
    ASSERT_TRUE(m_Data->CurrentTheme);
    EXPECT_EQ(m_Data->CurrentCardBundle->Name(), "card_2");
    EXPECT_EQ(At(P(0, 0, 0))->m_Icon->GetSprite(), m_Data->CardIcon(3));
    EXPECT_EQ(At(P(4, 0, 0))->m_ImageBackground->GetSprite(), m_Data->CardBg());
}

} // namespace
