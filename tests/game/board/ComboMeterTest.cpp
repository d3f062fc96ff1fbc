/*
 * Tests the combo meter through the messages it hears on the event bus and the time that passes,
 * then reads its combo number, window timer, stars and stored records. ComboMeter runs it alone,
 * ComboMeterOnBoard beside a real board whose bomb sends the messages, and ComboMeterPicture draws
 * it offscreen and samples pixels. LevelStart comes before the pairs, as it takes in the level's
 * target, limit and stored record. The fixtures put in an in-memory prefs store before the meter
 * is built, and clear the bus and then the store afterwards, so no record or listener passes from
 * test to test.
 */
#include "game/board/ComboController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Presenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/core/Timer.h"
#include "game/data/DataManager.h"
#include "game/templates/ComboTemplate.h"
#include "tests/game/board/BoardPlayFixture.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::ComboController;
using game::EventName;

// 1/64 s is exact in binary, so the window's seconds add up without rounding.
constexpr float kStep = 1.0f / 64;

// Lays the tiles in a row two units apart; what these tests use is the number of tiles, which sets
// the target combo, the time limit, and the id that goes into the stored keys.
game::GameLevel ComboLevel(int tiles, int limit = 95, int id = 7)
{
    game::GameLevel level;
    level.id = id;
    level.limit = limit;
    level.groupCount = 1;
    for (int i = 0; i < tiles; ++i)
        level.cardList.push_back({engine::Decimal(2 * i), engine::Decimal(0), engine::Decimal(0)});
    return level;
}

std::string MaxKey(int id)
{
    return game::GameDefine::Key(game::GameDefine::ComboModeMaxComboNum, id);
}

std::string HintKey(int id)
{
    return game::GameDefine::Key(game::GameDefine::ComboModeIsUseHintProp, id);
}

class ComboMeter : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        m_Parent = engine::CreateUIObject("Header");
        m_Combo = game::ComboTemplate::Build(m_Parent);
        Frames(1);
    }

    void TearDown() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void Frames(int n) { testsupport::StepFrames(m_Engine, n, kStep); }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }
    static void Raise(const char* name, std::any value = {})
    {
        game::EventManager::Instance().TriggerEvent(name, std::move(value));
    }
    static void Pair() { Raise(EventName::EVENT_FIND_MATCH_PAIR, 12); }

    game::Timer& Window() const { return *m_Combo->ComboTimer(); }
    // Whether the star shows its condition held.
    bool StarHeld(int i) const
    {
        // Slot 0 of m_StarSprites is the picture of a held star; star 0 stands for the time, star
        // 1 for using no hint, star 2 for the target combo.
        return m_Combo->m_StarImages[static_cast<size_t>(i)]->GetSprite() == m_Combo->m_StarSprites[0];
    }
    // Opens a window and raises the combo to 2 at once: the first pair leaves 8 s, the second 16 s.
    void ReachComboTwo()
    {
        Pair();
        Pair();
        // The third pair finds 16 s left, the least that raises combo 1, and starts the 8 s window
        // of combo 2.
        Pair();
        ASSERT_EQ(m_Combo->ComboNum(), 2);
    }

    engine::Engine m_Engine;
    engine::Object* m_Parent = nullptr;
    ComboController* m_Combo = nullptr;
};

TEST_F(ComboMeter, TargetComboFollowsTheTileCount)
{
    struct Case { int tiles; int target; };
    // The cases fit half the tiles minus three, capped at 10: 24 tiles give 12 - 3 = 9, while 144
    // would give 69 and stop at 10.
    const Case cases[] = {{24, 9}, {20, 7}, {26, 10}, {144, 10}, {10, 2}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        m_Combo->LevelStart(ComboLevel(c.tiles), 0);
        EXPECT_EQ(m_Combo->TargetComboTime(), c.target);
        EXPECT_EQ(m_Combo->m_ComboStarText->GetText(), "Combo x" + std::to_string(c.target));
    }
}

TEST_F(ComboMeter, TimeTargetLabelShowsMinutesAndTwoDigitSeconds)
{
    struct Case { int limit; const char* label; };
    // 95 s splits into 1 minute and 35 s; seconds are padded to two digits and minutes are not, so
    // 5 gives 0:05 and 600 gives 10:00.
    const Case cases[] = {{95, "In 1:35"}, {60, "In 1:00"}, {5, "In 0:05"}, {600, "In 10:00"}};
    for (const Case& c : cases) {
        m_Combo->LevelStart(ComboLevel(20, c.limit), 0);
        EXPECT_EQ(m_Combo->m_TimeStarText->GetText(), c.label);
        EXPECT_EQ(m_Combo->TargetTime(), c.limit);
    }
}

// The window through a run of pairs: each step waits, then removes a pair (or only waits).
TEST_F(ComboMeter, WindowTimeline)
{
    // At combo 1 a pair adds 8 s to a window of 24 s; from combo 2 on, a pair inside the window
    // raises the combo and starts a shorter, full window. The full and remain values are compared
    // only while running is true.
    struct Step { const char* name; float wait; bool pair; int combo; float full; float remain; bool running; };
    const Step steps[] = {
        {"first pair opens a 24 s window with 8 s", 0, true, 1, 24, 8, true},
        {"a pair 1 s later adds 8 s", 1, true, 1, 24, 15, true},
        {"14.5 s left is not enough to raise", 0.5f, true, 1, 24, 22.5f, true},
        {"16 s or more left raises to 2", 0, true, 2, 8, 8, true},
        {"within the 8 s window raises to 3", 7.875f, true, 3, 7, 7, true},
        {"a pair just before the end raises to 4", 6.984375f, true, 4, 6, 6, true},
        {"the window runs out", 6.015625f, false, 1, 6, 0, false},
        {"the next pair opens a new window", 1, true, 1, 24, 8, true},
    };
    m_Combo->LevelStart(ComboLevel(24), 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The steps build on each other: 8 s less 1 plus 8 is 15, less 0.5 plus 8 is 22.5, and as
        // that is over 16 the fourth pair raises the combo. A wait of 0 runs no frame.
        Seconds(s.wait);
        if (s.pair)
            Pair();
        EXPECT_EQ(m_Combo->ComboNum(), s.combo);
        EXPECT_EQ(m_Combo->m_ComboText->GetText(), std::to_string(s.combo));
        EXPECT_EQ(Window().IsPlay(), s.running);
        if (s.running) {
            EXPECT_FLOAT_EQ(Window().MaxTime(), s.full);
            EXPECT_FLOAT_EQ(Window().RemainTime(), s.remain);
        }
    }
}

TEST_F(ComboMeter, ComboTwoWindowExpiresAfterEightSeconds)
{
    m_Combo->LevelStart(ComboLevel(24), 0);
    ReachComboTwo();
    Seconds(8.125f);
    EXPECT_EQ(m_Combo->ComboNum(), 1);
    EXPECT_FALSE(Window().IsPlay());
    EXPECT_EQ(m_Combo->m_ComboSlider->FillAmount(), 0);
    // An expired window carries nothing over: this pair counts as a first one, with combo 1 and 8
    // s.
    Pair();
    EXPECT_EQ(m_Combo->ComboNum(), 1);
    EXPECT_FLOAT_EQ(Window().RemainTime(), 8);
}

TEST_F(ComboMeter, WindowsShrinkToTwoSecondsAndComboStopsAtTen)
{
    m_Combo->LevelStart(ComboLevel(144), 0);
    ReachComboTwo();
    // Entry i belongs to combo i + 3: combo 3 has 7 s, combo 7 has 3.5 s, and combo 10 has 2 s,
    // repeated for the pairs that can raise it no further.
    const float windows[] = {7, 6, 5, 4, 3.5f, 3, 2.5f, 2, 2, 2};
    for (size_t i = 0; i < std::size(windows); ++i) {
        SCOPED_TRACE(i);
        // Lets 0.125 s drain, so a remaining time equal to the full window proves that the pair
        // refilled it.
        Frames(8);
        Pair();
        EXPECT_EQ(m_Combo->ComboNum(), std::min<int>(static_cast<int>(i) + 3, 10));
        EXPECT_FLOAT_EQ(Window().MaxTime(), windows[i]);
        EXPECT_FLOAT_EQ(Window().RemainTime(), windows[i]);
    }
    EXPECT_EQ(m_Combo->MaxComboNum(), 10);
}

TEST_F(ComboMeter, EachClimbToTenBooksTheFeatAndTheTask)
{
    engine::LogCapture quiet;
    auto* data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
    Frames(1);
    data->TaskDict.Set(game::TaskType::Combo, game::MahTask(game::TaskType::Combo, 10));
    ASSERT_NE(data->FeatDict.Find(game::FeatType::ComboX10), nullptr);
    const int featBefore = data->FeatDict.Find(game::FeatType::ComboX10)->progress;

    m_Combo->LevelStart(ComboLevel(144), 0);
    for (int climb = 0; climb < 2; ++climb) {
        ReachComboTwo();
        // Eight pairs lead from 2 to 10 and the last two change nothing, so booking every pair at
        // 10 instead of the arrival there would count more than once a climb.
        for (int i = 0; i < 10; ++i)
            Pair(); // the last two stay at 10
        ASSERT_EQ(m_Combo->ComboNum(), 10);
        // Longer than the 2 s window of combo 10, so the combo falls back to 1 and the next climb
        // is a new one.
        Seconds(2.5f);
        ASSERT_EQ(m_Combo->ComboNum(), 1);
    }
    EXPECT_EQ(data->FeatDict.Find(game::FeatType::ComboX10)->progress, featBefore + 2);
    EXPECT_EQ(data->TaskDict.Find(game::TaskType::Combo)->progress, 2);
}

TEST_F(ComboMeter, BestComboIsStoredAndOnlyRaised)
{
    // The record has to be there before LevelStart, which reads it; the default of -1 in the
    // checks below would show up a missing key.
    engine::PlayerPrefs::SetInt(MaxKey(7), 3);
    m_Combo->LevelStart(ComboLevel(20), 0); // target 7
    EXPECT_EQ(m_Combo->MaxComboNum(), 3);
    ReachComboTwo();
    Pair();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MaxKey(7), -1), 3) << "combo 3 only equals the best";
    Pair();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MaxKey(7), -1), 4);
    EXPECT_FALSE(StarHeld(2));
    for (int i = 0; i < 3; ++i)
        Pair();
    EXPECT_EQ(m_Combo->MaxComboNum(), 7);
    EXPECT_TRUE(StarHeld(2)) << "the target combo is reached";

    // A later, shorter run leaves the best alone.
    Seconds(5);
    // The 3.5 s window of combo 7 has run out by now, so this climb starts again from 1.
    ReachComboTwo();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MaxKey(7), -1), 7);
}

// Stars as a resumed level shows them and as the level controller counts them.
TEST_F(ComboMeter, StarsFromStoredRecordAndElapsedTime)
{
    // Best and hint are planted in the store, and useTime goes to LevelStart as the seconds
    // already played. The time star needs less than the limit: 94 of 95 s keeps it, 95 loses it.
    // The combo star needs at least the target of 7, so a best of 9 holds it and 6 does not.
    struct Case {
        const char* name; int best; bool hint; int useTime; bool timeStar, hintStar, comboStar; int stars;
    };
    // 20 tiles: target combo 7; limit 95 s.
    const Case cases[] = {
        {"fresh level", 0, false, 0, true, true, false, 2},
        {"all three", 7, false, 94, true, true, true, 3},
        {"time target reached exactly", 9, false, 95, false, true, true, 2},
        {"hint used", 7, true, 10, true, false, true, 2},
        {"nothing held", 6, true, 200, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::SetInt(MaxKey(7), c.best);
        game::StoredPrefsUtil::SetBool(HintKey(7), c.hint);
        m_Combo->LevelStart(ComboLevel(20), c.useTime);
        EXPECT_EQ(StarHeld(0), c.timeStar);
        EXPECT_EQ(StarHeld(1), c.hintStar);
        EXPECT_EQ(StarHeld(2), c.comboStar);
        EXPECT_EQ(m_Combo->GetStarNum(c.useTime), c.stars);
    }
}

TEST_F(ComboMeter, HintAndLostTimeStarCountOnlyWhilePlaying)
{
    m_Combo->LevelStart(ComboLevel(20), 0);
    Raise(EventName::EVENT_USE_HINT_OR_SHUFFLE);
    EXPECT_FALSE(StarHeld(1));
    EXPECT_EQ(engine::PlayerPrefs::GetString(HintKey(7), ""), "1");
    // This loss does not outlast the next LevelStart, which judges the time star from the time
    // used, so star 0 is held again at the end of the test.
    Raise(EventName::EVENT_LOST_THIRD_STAR);
    EXPECT_FALSE(StarHeld(0));

    // The flag survives leaving and resuming the level, until the level's record is cleared.
    m_Combo->LevelStart(ComboLevel(20), 0);
    EXPECT_TRUE(m_Combo->IsUseHint());
    m_Combo->ClearLevelData(7);
    m_Combo->LevelStart(ComboLevel(20), 0);
    EXPECT_FALSE(m_Combo->IsUseHint());
    EXPECT_EQ(m_Combo->MaxComboNum(), 0);

    // Outside a combo level nothing is marked.
    m_Combo->SetEnable(false);
    Raise(EventName::EVENT_USE_HINT_OR_SHUFFLE);
    Raise(EventName::EVENT_LOST_THIRD_STAR);
    Pair();
    EXPECT_FALSE(m_Combo->IsUseHint());
    EXPECT_TRUE(StarHeld(0));
    EXPECT_FALSE(Window().IsPlay());
    EXPECT_FALSE(m_Combo->m_Obj->ActiveSelf());
}

// Holds on the window, each followed by how much of one second drains.
TEST_F(ComboMeter, PauseHolds)
{
    // Each step keeps the holds left by the steps before it. A prop, an open panel and a dead end
    // hold the window separately, and it drains only when none of them is in force, so closing a
    // panel cannot undo a prop's hold, and neither message can undo a dead end.
    struct Step { const char* name; const char* message; std::any value; bool drains; };
    const Step steps[] = {
        {"a prop animation holds it", EventName::EVENT_CONTROL_COMBO_PAUSE, true, false},
        {"a panel opens over it", EventName::UI_EVENT_EXIST_SHOW_DIALOG, {}, false},
        {"the last panel closes while the prop still holds", EventName::UI_EVENT_CLOSE_ALL_DIALOG, {}, false},
        {"the prop releases it", EventName::EVENT_CONTROL_COMBO_PAUSE, false, true},
        {"a panel opens", EventName::UI_EVENT_EXIST_SHOW_DIALOG, {}, false},
        {"a prop ends while the panel is open", EventName::EVENT_CONTROL_COMBO_PAUSE, false, false},
        {"the last panel closes", EventName::UI_EVENT_CLOSE_ALL_DIALOG, {}, true},
        {"a dead end", EventName::EVENT_GAME_OVER, false, false},
        {"a panel closes after the dead end", EventName::UI_EVENT_CLOSE_ALL_DIALOG, {}, false},
        {"a prop ends after the dead end", EventName::EVENT_CONTROL_COMBO_PAUSE, false, false},
        {"a revive", EventName::EVENT_GAME_REVIVE, {}, true},
    };
    m_Combo->LevelStart(ComboLevel(24), 0);
    // Two pairs reach 16 s without raising the combo, which outlasts the three steps that drain a
    // second each and ends at 13 s.
    Pair();
    Pair();
    ASSERT_FLOAT_EQ(Window().RemainTime(), 16);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const float before = Window().RemainTime();
        Raise(s.message, s.value);
        Seconds(1);
        EXPECT_FLOAT_EQ(Window().RemainTime(), s.drains ? before - 1 : before);
    }
    EXPECT_EQ(m_Combo->ComboNum(), 1) << "a revive continues with the combo it had";
    EXPECT_TRUE(Window().IsPlay());
}

TEST_F(ComboMeter, APairDuringAPropHoldOpensAPausedWindow)
{
    m_Combo->LevelStart(ComboLevel(24), 0);
    Raise(EventName::EVENT_CONTROL_COMBO_PAUSE, true);
    Pair();
    Seconds(1);
    // Playing and paused are separate states: IsPlay tells that a window is open, even while its
    // time stands still.
    EXPECT_TRUE(Window().IsPlay());
    EXPECT_FLOAT_EQ(Window().RemainTime(), 8);
    Raise(EventName::EVENT_CONTROL_COMBO_PAUSE, false);
    Seconds(1);
    EXPECT_FLOAT_EQ(Window().RemainTime(), 7);
}

TEST_F(ComboMeter, AWonLevelStopsTheWindowAndIgnoresLaterMessages)
{
    m_Combo->LevelStart(ComboLevel(24), 0);
    ReachComboTwo();
    Raise(EventName::EVENT_GAME_OVER, true);
    EXPECT_FALSE(m_Combo->IsPlaying());
    EXPECT_FALSE(Window().IsPlay());
    // After a dead end a revive sets the held window running again, so after a win the timer must
    // be stopped, not just held.
    for (const char* message : {EventName::UI_EVENT_CLOSE_ALL_DIALOG, EventName::EVENT_GAME_REVIVE,
             EventName::EVENT_FIND_MATCH_PAIR, EventName::EVENT_USE_HINT_OR_SHUFFLE}) {
        SCOPED_TRACE(message);
        Raise(message, false);
        EXPECT_FALSE(Window().IsPlay());
        EXPECT_FALSE(m_Combo->IsPlaying());
    }
    EXPECT_FALSE(m_Combo->IsUseHint());
    // A second game over is nothing: no failure after a win.
    Raise(EventName::EVENT_GAME_OVER, false);
    EXPECT_FALSE(m_Combo->IsFailure());
}

TEST_F(ComboMeter, BarFollowsTheWindowLeft)
{
    m_Combo->LevelStart(ComboLevel(24), 0);
    Pair(); // 8 s of 24: the tween aims where the window will be when it ends
    Seconds(0.25f);
    // 7.75 s of 24 s is about 0.323, so the bar stands where the window is now, not where it was
    // when the pair came.
    EXPECT_NEAR(m_Combo->m_ComboSlider->FillAmount(), (8 - 0.25f) / 24, 1e-4);
    Seconds(1);
    EXPECT_NEAR(m_Combo->m_ComboSlider->FillAmount(), (8 - 1.25f) / 24, 1e-4);

    // Paused, the tween aims at the window as it stands.
    Raise(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
    Pair();
    Seconds(1);
    // 6.75 s were left when the panel opened; the pair adds 8, and as the window is held the bar
    // stays at 14.75 / 24, about 0.615.
    EXPECT_NEAR(m_Combo->m_ComboSlider->FillAmount(), (6.75f + 8) / 24, 1e-4);

    // A new level empties the bar even while a tween runs.
    Raise(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
    Pair();
    m_Combo->LevelStart(ComboLevel(24), 0);
    // Gives a tween left over from the last pair time to write to the bar, which must not happen.
    Seconds(0.5f);
    EXPECT_EQ(m_Combo->m_ComboSlider->FillAmount(), 0);
}

TEST_F(ComboMeter, DestroyedMeterStopsListening)
{
    game::EventManager& bus = game::EventManager::Instance();
    for (const char* message : {EventName::EVENT_FIND_MATCH_PAIR, EventName::EVENT_CONTROL_COMBO_PAUSE,
             EventName::UI_EVENT_CLOSE_ALL_DIALOG, EventName::EVENT_GAME_OVER})
        EXPECT_EQ(bus.ListenerCount(message), 1u) << message;
    engine::Object::Destroy(m_Parent);
    // The meter goes at the end of the frame, so the listeners are counted after one step.
    Frames(1);
    for (const char* message : {EventName::EVENT_FIND_MATCH_PAIR, EventName::EVENT_CONTROL_COMBO_PAUSE,
             EventName::UI_EVENT_CLOSE_ALL_DIALOG, EventName::EVENT_GAME_OVER})
        EXPECT_EQ(bus.ListenerCount(message), 0u) << message;
    Pair();
}

// The real board's bomb: its pairs are heard while its animation holds the window, which runs on only when the
// animation ends, even if a panel closed in between.
class ComboMeterOnBoard : public boardtest::BoardPlayFixture {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        BoardPlayFixture::SetUp();
        m_Combo = game::ComboTemplate::Build(m_Canvas.Get());
        Step();
    }
    void TearDown() override
    {
        BoardPlayFixture::TearDown();
        engine::PlayerPrefs::SetStore(nullptr);
    }
    ComboController* m_Combo = nullptr;
};

TEST_F(ComboMeterOnBoard, BombHoldsTheWindowUntilItsAnimationEnds)
{
    using boardtest::P;
    const game::GameLevel level = boardtest::Level({P(0, 0, 0), P(2, 0, 0), P(4, 0, 0), P(6, 0, 0), P(8, 0, 0),
        P(10, 0, 0), P(12, 0, 0), P(14, 0, 0)}, 1);
    Play(level, {1, 1, 2, 2, 3, 3, 4, 4});
    m_Combo->LevelStart(level, 0);
    ASSERT_TRUE(m_Board->UseBombProp());
    // The four pairs are reported within the call itself, before a frame passes; by the rules of
    // WindowTimeline they open a window and raise the combo to 3, with 7 s left.
    ASSERT_EQ(m_Pairs.size(), 4u);
    game::Timer& window = *m_Combo->ComboTimer();
    EXPECT_TRUE(window.IsPlay());
    const float held = window.RemainTime();

    game::EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
    StepSeconds(0.2f);
    // Closing the panel lifts the panel's own hold only; if it resumed the window outright, the
    // next 0.4 s would drain it.
    game::EventManager::Instance().TriggerEvent(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(window.RemainTime(), held) << "still inside the bomb's animation";

    StepSeconds(1.5f);
    ASSERT_EQ(m_ComboPause.back(), false) << "the bomb has released the window";
    // Compared only with the held value, as the test does not fix the moment within these 1.5 s at
    // which the animation ends.
    EXPECT_LT(window.RemainTime(), held);
}

} // namespace

// The meter drawn offscreen at the reference size: the bar's gold reaches as far as the window left, and a star
// whose condition is lost changes its picture.
class ComboMeterPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Screen::SetSize(1080, 1920);
        game::RegisterGame();
        engine::Object* canvas = engine::CreateUIObject("GameCanvas");
        canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->AddComponent<engine::CanvasScaler>();
        m_Combo = game::ComboTemplate::Build(canvas);
        engine::RectTransform::Of(m_Combo->GetObject())->SetAnchoredPosition({0, -200});
        testsupport::StepFrames(m_Engine, 1, kStep);
        if (!m_Combo->m_StarSprites[0] || !m_Combo->m_StarSprites[1])
            GTEST_SKIP() << "no generated UI pictures";
    }
    void TearDown() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    static bool Gold(engine::Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.45f; }

    // Gold pixels along the bar's middle row, from its left end.
    static int GoldRun(const engine::Texture& picture, const engine::RectTransform* bar)
    {
        const auto corners = bar->WorldCorners();
        // World corners have y up and the picture has y down, hence the flip against the height of
        // 1920; the row lies halfway between the lower and upper left corners.
        const int y = 1920 - static_cast<int>((corners[0].y + corners[1].y) / 2);
        int run = 0;
        // Counts gold pixels over the whole width, gaps included; starting 2 pixels in keeps off
        // the bar's left edge.
        for (int x = static_cast<int>(corners[0].x) + 2; x < static_cast<int>(corners[2].x); ++x)
            run += Gold(picture.PixelAt(x, y));
        return run;
    }

    engine::Engine m_Engine;
    ComboController* m_Combo = nullptr;
};

TEST_F(ComboMeterPicture, BarAndStarsDrawTheWindowAndTheConditions)
{
    m_Combo->SetEnable(true);
    m_Combo->LevelStart(ComboLevel(24), 0);
    const engine::RectTransform* bar = engine::RectTransform::Of(m_Combo->m_ComboSlider->GetObject());
    const auto barCorners = bar->WorldCorners();
    const float barWidth = barCorners[2].x - barCorners[0].x;

    std::shared_ptr<engine::Texture> picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    EXPECT_EQ(GoldRun(*picture, bar), 0) << "no window yet";

    // Two pairs: 16 s of the 24-s window.
    game::EventManager::Instance().TriggerEvent(EventName::EVENT_FIND_MATCH_PAIR, 3);
    game::EventManager::Instance().TriggerEvent(EventName::EVENT_FIND_MATCH_PAIR, 3);
    game::EventManager::Instance().TriggerEvent(EventName::EVENT_USE_HINT_OR_SHUFFLE);
    // 16 frames are 0.25 s, enough for the bar's tween to settle, and leave 15.75 s of the window,
    // so about 66% of the bar should be gold.
    testsupport::StepFrames(m_Engine, 16, kStep);
    picture = engine::Presenter::RenderOffscreen();
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "mahjong-combo-meter.png";
    engine::Presenter::SaveScreenshot(saved.string());
    std::cout << "screenshot: " << saved.string() << "\n";
    const float expected = barWidth * m_Combo->ComboTimer()->RemainTime() / 24;
    EXPECT_NEAR(GoldRun(*picture, bar), expected, barWidth * 0.05f);

    // Star 1 (no hint) is lost, star 0 (time) is held: their centres differ.
    auto centre = [&](int i) {
        // The lambda takes the picture by reference, so it samples the second drawing, made after
        // the hint was used.
        const auto c = engine::RectTransform::Of(m_Combo->m_StarImages[static_cast<size_t>(i)]->GetObject())
                           ->WorldCorners();
        return picture->PixelAt(static_cast<int>((c[0].x + c[2].x) / 2),
            1920 - static_cast<int>((c[0].y + c[2].y) / 2));
    };
    EXPECT_TRUE(Gold(centre(0)));
    EXPECT_FALSE(Gold(centre(1)));
}
