/*
 * Exercises the board's props and the revive on small boards whose layout and faces are fixed by
 * hand. Play deals the board, a test fires a prop or taps tiles, and StepSeconds moves simulated
 * time past the animation. Matched or bombed tiles leave the model at once, while locks, combo
 * pauses and results follow the animations, so checks before and after a step look at different
 * stages. The fixture collects what the board reports in m_Pairs, m_ComboPause, m_Calls and
 * m_Locked, which tests clear when they need a fresh count.
 */
#include "tests/game/board/BoardPlayFixture.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"

#include <set>

namespace {

using namespace boardtest;
using game::Card;
using game::CardController;

using Props = BoardPlayFixture;

// A row of free tiles, four units apart so that none blocks another.
game::GameLevel Row(int count)
{
    std::vector<LayoutPosition> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(P(4 * i, 0, 0));
    return Level(cells, 1);
}

// Ground tiles each covered by a tile above: the first `count` faces are the ground, the rest the tops.
game::GameLevel Covered(int count)
{
    std::vector<LayoutPosition> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(P(4 * i, 0, 0));
    // For count 2 the list is ground 0 and 1, then tops 2 and 3, so the tile at index i lies under
    // the one at i + count.
    for (int i = 0; i < count; ++i)
        cells.push_back(P(4 * i, 0, 1));
    return Level(cells, 2);
}

// Keeps list order, so comparing the result with a vector checks the order of the tiles as well as
// their faces.
std::vector<int> ListFaces(const game::CardGroup* group)
{
    std::vector<int> faces;
    for (const auto& tile : group->GetCardList())
        faces.push_back(tile->Value);
    return faces;
}

// With faces 3, 7, 3, 7 the first pair is at indices 0 and 2; hintCard1 holds the later tile and
// hintCard2 the earlier one. The second board has no pair, and its empty hintCard1 shows that the
// former hint did not carry over.
TEST_F(Props, HintShowsTheFirstFreePairAndIsRefusedWhileOneShowsOrWhenNoneExists)
{
    game::CardGroup* group = Play(Row(4), {3, 7, 3, 7});
    Card* first3 = group->GetCardList()[0].Get();
    Card* second3 = group->GetCardList()[2].Get();
    ASSERT_TRUE(m_Board->UseHintProp());
    EXPECT_EQ(m_Board->hintCard1.Get(), second3);
    EXPECT_EQ(m_Board->hintCard2.Get(), first3);
    EXPECT_TRUE(first3->isHinted && second3->isHinted);
    EXPECT_TRUE(first3->HintEffect->ActiveSelf());
    EXPECT_FALSE(m_Board->UseHintProp()) << "a hint already shows";
    EXPECT_EQ(m_Board->hintCard1.Get(), second3);

    Play(Row(3), {1, 2, 3});
    EXPECT_FALSE(m_Board->UseHintProp()) << "no free pair: nothing to spend the prop on";
    EXPECT_EQ(m_Board->hintCard1.Get(), nullptr);
}

// Four equal faces let a hinted tile be matched with one outside the hint. The other hinted tile
// loses its partner without being touched; if its flag stayed, later hints would be refused as
// already showing.
TEST_F(Props, MatchingOneHintedTileClearsTheOtherHint)
{
    game::CardGroup* group = Play(Row(4), {3, 3, 3, 3});
    ASSERT_TRUE(m_Board->UseHintProp());
    Card* hinted = m_Board->hintCard1.Get();
    Card* other = m_Board->hintCard2.Get();
    Card* plain = group->GetCardList()[3].Get();
    Tap(hinted);
    Tap(plain);
    EXPECT_FALSE(other->isHinted);
    EXPECT_EQ(m_Board->hintCard1.Get(), nullptr);
    StepSeconds(1);
    EXPECT_TRUE(m_Board->UseHintProp()) << "a later hint is not refused by a stale one";
}

struct BombCase {
    const char* name;
    game::GameLevel level;
    std::vector<int> faces;
    std::vector<int> removed; // faces of the removed pairs, in order
};

// In Covered(6) the ground 1, 1, 2, 2, 3, 3 gives three covered pairs, the tops add the 4s and 5s
// to reach five, and 6 and 7 stay: 12 - 10 = 2 tiles. In the last case the covered 1 finds its
// partner among the tops.
TEST_F(Props, BombRemovesUpToFivePairsCoveredFirst)
{
    const BombCase cases[] = {
        {"three covered and two free pairs", Covered(6), {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7}, {1, 2, 3, 4, 5}},
        {"one covered pair only", Covered(2), {1, 1, 2, 3}, {1}},
        {"covered with free", Covered(2), {1, 2, 1, 3}, {1}},
    };
    for (const BombCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records outlive a round of the loop, so without clearing them a case would also see
        // the pairs and pauses of the one before.
        m_Pairs.clear();
        m_ComboPause.clear();
        Play(c.level, c.faces);
        ASSERT_TRUE(m_Board->UseBombProp());
        EXPECT_EQ(m_Pairs, c.removed);
        // One pause covers the whole bomb, however many pairs it takes, and the resume waits for
        // the animation.
        EXPECT_EQ(m_ComboPause, std::vector<bool>({true}));
        EXPECT_EQ(m_Board->cardGroup->Count(), c.faces.size() - 2 * c.removed.size());
        StepSeconds(1.2f);
        EXPECT_EQ(m_ComboPause, std::vector<bool>({true, false}));
        EXPECT_EQ(m_Board->PropAniNum(), 0);
    }
}

// The bomb takes three pairs: the covered 3 with the 3 at x = 4, the two 5s, and the two 7s. The 3
// at x = 8 stays alone, so its hint must go although the tile itself was not taken.
TEST_F(Props, BombTakingOneTileOfTheHintOrTheSelectedTileLeavesNoStaleState)
{
    // A covered 3 under a 5; free 3s at 4 and 8, hinted together; the bomb pairs the covered 3 with the first.
    const game::GameLevel level =
        Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0), P(12, 0, 0), P(16, 0, 0), P(20, 0, 0), P(0, 0, 1)}, 2);
    Play(level, {3, 3, 3, 5, 7, 7, 5});
    ASSERT_TRUE(m_Board->UseHintProp());
    Card* kept = At(P(8, 0, 0));
    ASSERT_EQ(m_Board->hintCard1.Get(), kept);
    Tap(At(P(20, 0, 0))); // selected, and taken by the bomb's free pairs
    ASSERT_TRUE(m_Board->UseBombProp());
    EXPECT_FALSE(kept->isHinted) << "its partner is gone";
    EXPECT_EQ(m_Board->hintCard1.Get(), nullptr);
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr) << "a tile out of play cannot wait for a partner";
}

TEST_F(Props, BombOnABoardWithoutAPairIsRefusedWithoutPausingTheCombo)
{
    Play(Row(3), {1, 2, 3});
    StepSeconds(1);
    // Cleared once the deal has settled, so an entry found below could only come from the bomb.
    m_ComboPause.clear();
    EXPECT_FALSE(m_Board->UseBombProp());
    EXPECT_TRUE(m_ComboPause.empty());
    EXPECT_EQ(m_Board->PropAniNum(), 0);
    EXPECT_EQ(m_Board->cardGroup->Count(), 3u);
}

TEST_F(Props, OverlappingPropAnimationsResumeTheComboOnlyAfterTheLast)
{
    Play(Row(14), {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7});
    ASSERT_TRUE(m_Board->UseBombProp());
    StepSeconds(0.5f);
    ASSERT_TRUE(m_Board->UseBombProp());
    StepSeconds(0.8f);
    EXPECT_EQ(m_ComboPause, std::vector<bool>({true, true}));
    StepSeconds(0.6f);
    EXPECT_EQ(m_ComboPause, std::vector<bool>({true, true, false}));
}

// On the row the 9s take the 1s and 2s along and leave the 3s to play. In Covered(4) the ground 1,
// 1, 2, 2 lies under tops 9, 9, 3, 4; once three pairs are gone only 3 and 4 remain, a dead end.
TEST_F(Props, LuckyPairTakesUpToTwoBonusPairsFreeFirstThenCovered)
{
    struct Case {
        const char* name;
        game::GameLevel level;
        std::vector<int> faces;
        std::vector<int> pairs; // the lucky pair first, then the bonus pairs
        bool deadEndAfter;
    };
    // Covered(3) is ground 0..2 and tops 3..5; the lucky pair is tops 3 and 4 (face 9).
    const Case cases[] = {
        {"free pairs first", Row(8), {9, 9, 1, 1, 2, 2, 3, 3}, {9, 1, 2}, false},
        {"only covered pairs left", Covered(4), {1, 1, 2, 2, 9, 9, 3, 4}, {9, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Pairs.clear();
        m_ComboPause.clear();
        game::CardGroup* group = Play(c.level, c.faces);
        std::vector<Card*> nine;
        for (const auto& tile : group->GetCardList())
            if (tile->Value == 9)
                nine.push_back(tile.Get());
        ASSERT_EQ(nine.size(), 2u);
        nine[0]->SetIsFindCardProp(true);
        Tap(nine[0]);
        Tap(nine[1]);
        EXPECT_EQ(m_Pairs, c.pairs);
        EXPECT_TRUE(nine[1]->IsFindCardProp) << "both tiles of the pair become lucky";
        EXPECT_EQ(group->Count(), c.faces.size() - 6);
        StepSeconds(2.5f);
        EXPECT_EQ(m_ComboPause, std::vector<bool>({true, false}));
        EXPECT_EQ(m_Locked, c.deadEndAfter) << "unlocked unless the bonus left a dead end";
        m_Over = false;

        // Undo returns the lucky pair first, as plain tiles, then the last bonus pair.
        ASSERT_TRUE(m_Board->UseUndoProp());
        StepSeconds(0.4f);
        std::multiset<int> back;
        for (const auto& tile : group->GetCardList()) {
            back.insert(tile->Value);
            EXPECT_FALSE(tile->IsFindCardProp);
        }
        EXPECT_EQ(back.count(9), 2u);
        ASSERT_TRUE(m_Board->UseUndoProp());
        StepSeconds(0.4f);
        // Two of the three removed pairs are back: 8 - 6 + 4 = 6 tiles, which is size - 2.
        EXPECT_EQ(ListFaces(group).size(), c.faces.size() - 2);
    }
}

// Adds a DataManager, so that an undo can be checked against task and feat progress, and keeps the
// preferences in memory.
class PropsWithData : public Props {
protected:
    void SetUp() override
    {
        // Set before the base set-up and the DataManager, so that whatever they load comes from
        // the new, empty store.
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        Props::SetUp();
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        Step(); // the store loads its tasks and feats on its first frame
        // Replaced only after that frame, or the load could overwrite them. Progress starts at 4
        // so that a step down has room to show.
        m_Data->TaskDict.Set(game::TaskType::MatchTileA, game::MahTask(game::TaskType::MatchTileA, 10, 28));
        m_Data->TaskDict.Set(game::TaskType::MatchTileB, game::MahTask(game::TaskType::MatchTileB, 10, 28));
        for (game::TaskType type : {game::TaskType::MatchTileA, game::TaskType::MatchTileB})
            m_Data->TaskDict.Find(type)->progress = 4;
    }
    void TearDown() override
    {
        Props::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    game::DataManager* m_Data = nullptr;
};

// Pairs come back last removed first: the first undo returns the 28s and leaves both tasks at 3
// and the feat at 2, the second returns the 5s and makes the board six tiles again.
TEST_F(PropsWithData, UndoReturnsTheLastPairInTheUndoOrderAndTakesBackItsTasksAndFeat)
{
    game::PlayerDataModule::Instance().SetCurrentStyle(1);
    game::MahFeat* feat = m_Data->GetFeat(game::FeatType::Theme128);
    ASSERT_NE(feat, nullptr);
    feat->progress = 3;
    // Two pairs removed, the 28s last; the 5s stay removed.
    game::CardGroup* group =
        Play(Level({P(0, 0, 0), P(2, 1, 0), P(8, 0, 0), P(12, 2, 0), P(16, 0, 0), P(20, 0, 0)}, 1),
            {28, 5, 28, 5, 7, 7});
    Tap(At(P(2, 1, 0)));
    Tap(At(P(12, 2, 0)));
    Tap(At(P(0, 0, 0)));
    Tap(At(P(8, 0, 0)));
    StepSeconds(1);
    ASSERT_EQ(group->Count(), 2u);

    EXPECT_TRUE(m_Board->UseUndoProp());
    // Taken back at once, not after the flight.
    EXPECT_EQ(m_Data->GetTask(game::TaskType::MatchTileA)->progress, 3);
    EXPECT_EQ(m_Data->GetTask(game::TaskType::MatchTileB)->progress, 3);
    EXPECT_EQ(feat->progress, 2);
    EXPECT_TRUE(m_Board->IsBoardBusy());
    EXPECT_FALSE(m_Board->UseHintProp()) << "props wait for the landing";
    StepSeconds(0.4f);
    EXPECT_FALSE(m_Board->IsBoardBusy());
    EXPECT_FALSE(m_Locked);
    // Layer, then x - y: (0, 0) before (8, 0) before (16, 0).
    EXPECT_EQ(ListFaces(group), std::vector<int>({28, 28, 7, 7}));
    for (const auto& tile : group->GetCardList())
        EXPECT_EQ(tile->State, game::CardState::Active);
    EXPECT_TRUE(m_Board->UseUndoProp());
    StepSeconds(0.4f);
    EXPECT_EQ(group->Count(), 6u);
    EXPECT_FALSE(m_Board->UseUndoProp()) << "nothing left to undo";
}

// The matched pair has already left the model, but undo still waits until its tiles have landed. A
// shuffle does not wait for that, which is why locks have to be counted.
TEST_F(Props, UndoIsRefusedWhileAMatchedPairIsStillFlying)
{
    game::CardGroup* group = Play(Row(4), {3, 3, 7, 7});
    Tap(group->GetCardList()[0].Get());
    Tap(group->GetCardList()[1].Get());
    ASSERT_TRUE(m_Locked) << "the pair is in flight";
    EXPECT_FALSE(m_Board->UseUndoProp());
    StepSeconds(2);
    // The pair landed and counted once; the board holds only the 7s.
    EXPECT_EQ(m_Pairs, std::vector<int>({3}));
    EXPECT_EQ(ListFaces(group), std::vector<int>({7, 7}));
    EXPECT_FALSE(m_Locked);
    EXPECT_TRUE(m_Board->UseUndoProp()) << "accepted once the pair has landed";
    StepSeconds(0.4f);
    EXPECT_EQ(group->Count(), 4u);
}

TEST_F(Props, ShuffleReDealsBehindItsFlightAndReinsertsTheLuckyFace)
{
    // Layer 1 holds a 9 over the ground's 9s; the highest 9 takes the lucky flag back.
    const game::GameLevel level = Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0), P(12, 0, 0), P(16, 0, 0), P(20, 0, 0),
                                             P(24, 0, 0), P(28, 0, 0), P(4, 0, 1), P(8, 0, 1)},
        2);
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        game::CardGroup* group = Play(level, {1, 1, 2, 2, 3, 3, 9, 9, 4, 4});
        group->GetCardList()[6]->SetIsFindCardProp(true);
        // Cleared after the deal, so the one lock and one unlock counted below belong to the
        // accepted shuffle; the refused second one must add neither.
        m_Calls.clear();
        ASSERT_TRUE(m_Board->UseShuffleProp());
        EXPECT_TRUE(m_Locked);
        EXPECT_FALSE(m_Board->UseHintProp());
        EXPECT_FALSE(m_Board->UseBombProp());
        EXPECT_FALSE(m_Board->UseShuffleProp());
        StepSeconds(0.3f + 0.1f + 0.3f + 0.1f + 0.3f + 0.1f);
        EXPECT_FALSE(m_Locked);
        EXPECT_FALSE(m_Board->IsBoardBusy());
        std::vector<Card*> lucky;
        int highestNine = -1;
        for (const auto& tile : group->GetCardList()) {
            EXPECT_EQ(tile->State, game::CardState::Active);
            if (tile->IsFindCardProp)
                lucky.push_back(tile.Get());
            if (tile->Value == 9)
                highestNine = std::max(highestNine, tile->GroupIndex);
        }
        // The lucky flag belongs to the face, not to the tile that carried it: after the re-deal
        // that tile may show another face, so the flag has to be placed again on exactly one 9.
        ASSERT_EQ(lucky.size(), 1u);
        EXPECT_EQ(lucky[0]->Value, 9);
        EXPECT_EQ(lucky[0]->GroupIndex, highestNine);
        for (const auto& tile : group->GetCardList())
            if (tile->Value == 9 && tile->GroupIndex == highestNine) {
                EXPECT_EQ(tile.Get(), lucky[0]) << "the first 9 of its layer in list order";
                break;
            }
        const std::vector<int> dealt = ListFaces(group);
        const std::multiset<int> faces(dealt.begin(), dealt.end());
        EXPECT_EQ(faces, std::multiset<int>({1, 1, 2, 2, 3, 3, 9, 9, 4, 4}));
        EXPECT_EQ(Count(m_Calls, "lock"), 1u);
        EXPECT_EQ(Count(m_Calls, "unlock"), 1u);
    }
}

// Only the upper 6 is free, so the level is lost, and dealing the same two faces back to these
// stacked places could not help. The tiles end at x = 0 and x = 2 on layer 0, where both are free
// and the level can be won.
TEST_F(Props, ShuffleThatCannotKeepThePlacesLaysTheTilesOutInARowOnTheGround)
{
    // Two tiles on one cell are a dead end; the revive's re-deal lays them side by side.
    game::CardGroup* group = Play(Level({P(0, 0, 0), P(0, 0, 1)}, 2), {6, 6});
    StepSeconds(0.6f);
    ASSERT_EQ(Count(m_Calls, "lost"), 1u);
    m_Over = false;
    m_Board->Revive();
    StepSeconds(1.2f);
    ASSERT_EQ(group->Count(), 2u);
    EXPECT_EQ(group->GetCardList()[0]->GetPosition(), P(0, 0, 0));
    EXPECT_EQ(group->GetCardList()[1]->GetPosition(), P(2, 0, 0));
    EXPECT_TRUE(group->HasFreePair());
    Tap(group->GetCardList()[0].Get());
    Tap(group->GetCardList()[1].Get());
    StepSeconds(1);
    EXPECT_EQ(Count(m_Calls, "won"), 1u);
}

// The flying pair and the shuffle each hold a lock. If the pair's landing simply cleared it, the
// board would count as unlocked while the shuffled tiles were still in the air.
TEST_F(Props, LocksAreCountedSoAPairLandingDuringAShuffleDoesNotUnlockIt)
{
    std::vector<int> faces;
    for (int face = 1; face <= 15; ++face)
        faces.insert(faces.end(), {face, face});
    // Face f fills the places x = 8 * (f - 1) and the next one, so the tiles at x = 0 and x = 4
    // are both 1s.
    Play(Row(30), faces);
    Tap(At(P(0, 0, 0)));
    Tap(At(P(4, 0, 0)));
    ASSERT_TRUE(m_Board->UseShuffleProp());
    // Taps are refused while the tiles fly.
    Tap(At(P(8, 0, 0)));
    EXPECT_EQ(m_Board->FirstSelectedCard.Get(), nullptr);
    StepSeconds(0.9f); // the pair has landed; the shuffle's tiles are still falling in
    EXPECT_TRUE(m_Board->IsBoardBusy());
    EXPECT_TRUE(m_Locked) << "the shuffle still holds its lock";
    EXPECT_EQ(Count(m_Calls, "lost") + Count(m_Calls, "won"), 0u);
    StepSeconds(0.8f);
    EXPECT_FALSE(m_Board->IsBoardBusy());
    EXPECT_FALSE(m_Locked);
}

TEST_F(Props, ReviveReDealsForFreeAndHidesTheGray)
{
    // The free tops show 2 and 1, and the partner of each lies covered on the ground, so no free
    // pair exists.
    Play(Covered(2), {1, 2, 2, 1}, {}, false);
    StepSeconds(1.2f); // a dead end: the ground pair lies under two different faces
    ASSERT_EQ(Count(m_Calls, "lost"), 1u);
    m_Over = false;
    m_Board->Revive();
    StepSeconds(1.5f);
    for (const auto& tile : m_Board->cardGroup->GetCardList())
        EXPECT_FALSE(tile->GrayBg->GetObject()->ActiveSelf());
    EXPECT_FALSE(m_Locked);
}

// Indices 0 and 1 are the covered ground, 2 and 3 the free tops. In Relax the prop is recorded as
// used, but the shading follows the HightLightState hook.
TEST_F(Props, HighlightShadesCoveredTilesForTheRestOfAHeroLevel)
{
    game::CardGroup* group = Play(Covered(2), {1, 1, 2, 2});
    ASSERT_EQ(m_Board->GetGameMode(), game::GameMode::Relax);
    m_Board->UseHighlightProp();
    EXPECT_TRUE(m_Board->IsUsedHighlightProp());
    // In Relax the player's setting decides, which is off here.
    EXPECT_FALSE(group->GetCardList()[0]->CoverMask->ActiveSelf());
    bool setting = true;
    m_Board->GetHooks().HightLightState = [&] { return setting; };
    m_Board->ChangeHighLightState();
    EXPECT_TRUE(group->GetCardList()[0]->CoverMask->ActiveSelf());
    EXPECT_FALSE(group->GetCardList()[2]->CoverMask->ActiveSelf()) << "free tiles are never shaded";
}

} // namespace
