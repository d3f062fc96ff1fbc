// The quest and feat rows under the success card: what a level start records, what a win adds, the rows' order,
// their look, their claims and the gap a claimed row leaves.
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompleteEventItem.h"
#include "game/templates/EventTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game::CompleteEvent;
using game::CompleteEventItem;
using game::FeatType;
using game::MahEvent;
using game::MahEventType;
using game::MahFeat;
using game::MahTask;
using game::TaskType;

// The length of a frame in seconds. StepSeconds turns a time into whole frames, so 0.32 s is 16
// frames; it rounds because a float quotient just under a whole number would otherwise lose a
// frame.
constexpr float kFrame = 0.02f;

// Runs the list on an engine stepped by hand, with preferences in memory and a fixed clock, so
// that neither stored data nor the day of the run changes a result. Tests put tasks and feats
// straight into the DataManager's dictionaries and then play a level through PlayLevel.
class EventsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the DataManager is created, so that it starts from an empty store and not
        // from what an earlier test saved.
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Clock::Set(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        // Reports are kept as "name:param", the form the tests compare with. This hook and the
        // callback below capture the fixture, so TearDown has to take both away before it is gone.
        game::DataHooks::SendEvent = [this](const std::string& name, const std::string& param) {
            m_Analytics.push_back(name + ":" + param);
        };
        game::EventManager::Instance().RegisterEvent(game::EventName::UI_UPDATE_FEAT_ITEM,
            game::EventCallback([this](const game::EventInfo&) { ++m_Updates; }));
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        Step();
        // Cleared after the first frame, so that whatever the manager may have put in by then is
        // gone and the rows come from the test's own tasks and feats.
        m_Data->TaskDict.Clear();
        m_Data->FeatDict.Clear();
        // Level 10 is past 5, the level from which the daily puzzle quest gets a row, so tests see
        // that row unless they set a lower level.
        game::PlayerDataModule::Instance().SetCurrentRelaxLevel(10);
        m_Canvas = engine::Canvas::CreateScreenCanvas("Canvas")->GetObject();
        m_List = game::BuildCompleteEvent(m_Canvas)->GetComponent<CompleteEvent>();
    }

    void TearDown() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        game::DataHooks::Reset();
        // Asks first, so that the teardown destroys the module only if there is one.
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::Clock::UseSystem();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // Tasks are keyed by type, so a test can hold one of each. The reference returned is the entry
    // in the dictionary, not the local task.
    MahTask& AddTask(TaskType type, int limit, int progress, int tile = 0)
    {
        MahTask task(type, limit, tile);
        task.progress = progress;
        return m_Data->TaskDict.Set(type, task);
    }
    // A feat whose next tier can be claimed: `claimed` tiers taken, the counter past the next one.
    void AddClaimableFeat(FeatType type, int claimed = -1)
    {
        MahFeat feat(type, MahFeat::LimitsOf(type));
        feat.rewardedIndex = claimed;
        // The counter stands at the last limit, so with rising limits each tier is reached and any
        // tier after `claimed` is open to a claim.
        feat.progress = feat.limitList.back();
        m_Data->FeatDict.Set(type, feat);
    }

    // Level start, the play's changes, the win, and the rows placed at once.
    void PlayLevel(const std::function<void()>& duringLevel, bool isOldLevel = false)
    {
        // The order matters: the level start records each quest's progress, so the changes have to
        // come after it and before the completion step reads the new values. Null for the sequence
        // places the rows without an entry move.
        m_List->InitQuestOnLevelStart(isOldLevel);
        if (duringLevel)
            duringLevel();
        m_List->InitEventOnLevelComplete();
        m_List->ShowEvents(nullptr);
    }

    // Names the rows in list order: a quest by its task type, such as "Star", and a feat or reward
    // by its description, since those have no task type of their own to go by.
    std::vector<std::string> Descs() const
    {
        std::vector<std::string> descs;
        for (const MahEvent& row : m_List->eventList)
            descs.push_back(row.type == MahEventType::Task ? std::string(game::EnumName(row.taskType)) : row.desc);
        return descs;
    }
    CompleteEventItem* Item(size_t index) const { return m_List->eventItemList.at(index).Get(); }
    // Rows hang below the top of their parent, so y is negative and falls by 150 a row: -93, -243,
    // -393.
    static float Y(const CompleteEventItem* item) { return engine::RectTransform::Of(item->GetObject())->AnchoredPosition().y; }
    // A null pointer counts as not shown. Just the object's own active flag is read, so a hidden
    // parent makes no difference.
    static bool Shown(const engine::Component* c) { return c && c->GetObject()->ActiveSelf(); }
    static bool Shown(const engine::Object* o) { return o && o->ActiveSelf(); }

    engine::Engine m_Engine;
    engine::LogCapture m_Log;
    // The three pointers refer to objects made in SetUp, and the fixture deletes none of them
    // itself.
    game::DataManager* m_Data = nullptr;
    engine::Object* m_Canvas = nullptr;
    CompleteEvent* m_List = nullptr;
    std::vector<std::string> m_Analytics;
    int m_Updates = 0;
};

TEST_F(EventsList, AQuestRowShowsItsProgressFromLevelStartToWin)
{
    // shownStart and shownEnd are the values the row should hold, which differ from start and
    // after in two cases: a reset from 2 to 0 shows 0 at both ends, and a removed task shows its
    // start of 2 at both ends.
    struct Case {
        const char* name;
        int start;
        // The task's progress after the level; -1 removes the task (the day turned during the level).
        int after;
        int shownStart, shownEnd;
        const char* text;
        float fill;
        bool ticked;
    };
    const Case cases[] = {
        {"a gain moves the bar", 1, 2, 1, 2, "2/3", 2.0f / 3, false},
        {"the target reached shows the tick", 1, 3, 1, 3, "3/3", 1, true},
        {"a reset shows the new value at both ends", 2, 0, 0, 0, "0/3", 0, false},
        {"a missing task keeps its start", 2, -1, 2, 2, "2/3", 2.0f / 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->TaskDict.Clear();
        AddTask(TaskType::LevelInRow, 3, c.start);
        // This second quest stays open at 0 of 15. Without it, the case that reaches 3 of 3 would
        // finish all the quests, and the one reward row would replace the row under test.
        AddTask(TaskType::Star, 15, 0);
        PlayLevel([&] {
            // The task is looked up again here instead of keeping a reference from AddTask, and
            // the removal stands for a task that is no longer there at the win.
            if (c.after < 0)
                m_Data->TaskDict.Remove(TaskType::LevelInRow);
            else
                m_Data->TaskDict.Find(TaskType::LevelInRow)->progress = c.after;
        });
        // The row is found by its type because its place depends on the gain: it comes before the
        // Star row after a gain, but the cases without one give no such order.
        const auto row = std::find_if(m_List->eventItemList.begin(), m_List->eventItemList.end(),
            [](const auto& item) { return item->mahEvent.taskType == TaskType::LevelInRow; });
        ASSERT_NE(row, m_List->eventItemList.end());
        CompleteEventItem* item = row->Get();
        EXPECT_EQ(item->mahEvent.startProgress, c.shownStart);
        EXPECT_EQ(item->mahEvent.endProgress, c.shownEnd);
        // Before CompleteTasks runs, the row still shows the value from the level start, so a gain
        // from 1 to 2 reads "1/3" here and "2/3" after the move.
        EXPECT_EQ(item->ProgressText->GetText(), game::CompleteEventItem::ProgressOf(c.shownStart, 3));

        m_List->CompleteTasks();
        // 1.5 s is 75 frames, enough for the rows' moves to end; the texts and scales below are
        // final values.
        StepSeconds(1.5f);
        EXPECT_EQ(item->ProgressText->GetText(), c.text);
        EXPECT_NEAR(item->ProgressImage->FillAmount(), c.fill, 1e-4);
        // The tick and the text take each other's place by scale: at the target the tick is at 1
        // and the text at 0, otherwise the other way round.
        EXPECT_FLOAT_EQ(item->Complete->GetTransform()->LocalScale().x, c.ticked ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(item->ProgressText->GetTransform()->LocalScale().x, c.ticked ? 0.0f : 1.0f);
    }
}

TEST_F(EventsList, QuestsAnimateOneAfterAnotherInRowOrder)
{
    AddTask(TaskType::LevelInRow, 3, 0);
    AddTask(TaskType::LuckyTile, 8, 0);
    // The gains differ on purpose, 1 against 2, to fix the row order; equal gains would tie.
    PlayLevel([&] {
        m_Data->TaskDict.Find(TaskType::LevelInRow)->progress = 1;
        m_Data->TaskDict.Find(TaskType::LuckyTile)->progress = 2;
    });
    // LuckyTile gained more, so it is the first row and the first to move.
    ASSERT_EQ(Descs(), (std::vector<std::string>{"LuckyTile", "LevelInRow"}));
    m_List->CompleteTasks();
    // After 16 frames the first row has its final text while the second still shows its start.
    // That gap proves the moves follow one another and don't run together.
    StepSeconds(0.32f);
    EXPECT_EQ(Item(0)->ProgressText->GetText(), "2/8");
    EXPECT_EQ(Item(1)->ProgressText->GetText(), "0/3");
    StepSeconds(0.3f);
    EXPECT_EQ(Item(1)->ProgressText->GetText(), "1/3");
}

TEST_F(EventsList, AllQuestsDoneGiveOneRewardRowAboveEverything)
{
    // newPlayer sets a relax level below 5, which hides the daily puzzle row, and also leaves that
    // puzzle undone. The claimed case is compared with its own list in the loop.
    struct Case {
        const char* name;
        bool claimedToday;
        bool newPlayer;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"reward unclaimed", false, false, {"Daily quests completed", "Win 10 Hero levels", "DailyPuzzle", "Star"}},
        {"reward claimed today", true, false, {}},
        // The daily puzzle of a new player has no row but is still to be done: no reward yet.
        {"a hidden quest still open", false, true, {"Win 10 Hero levels", "Star"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->TaskDict.Clear();
        m_Data->FeatDict.Clear();
        // The flag for today's claim lives in the preferences and has to be set before the level
        // is played, since it decides whether quest and reward rows are made.
        game::StoredPrefsUtil::SetBool(game::GameDefine::TaskTodayIsReward, c.claimedToday);
        game::PlayerDataModule::Instance().SetCurrentRelaxLevel(c.newPlayer ? 2 : 10);
        AddTask(TaskType::Star, 15, 10);
        AddTask(TaskType::DailyPuzzle, 1, 0);
        AddClaimableFeat(FeatType::HeroLevel);
        // Star goes from 10 to its target of 15 in each case. The reward then depends on the
        // puzzle: at 1 of 1 all quests are done, while at 0 of 1 it holds the reward back even
        // without a row.
        PlayLevel([&] {
            m_Data->TaskDict.Find(TaskType::Star)->progress = 15;
            if (!c.newPlayer)
                m_Data->TaskDict.Find(TaskType::DailyPuzzle)->progress = 1;
        });
        std::vector<std::string> rows = Descs();
        if (c.claimedToday) {
            // No quest rows at all after the claim; the feat still shows.
            EXPECT_EQ(rows, (std::vector<std::string>{"Win 10 Hero levels"}));
            continue;
        }
        // The expected order is that of EventLess: the reward, then the feat, then the daily
        // puzzle, then the other quest at its target.
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "Daily quests completed"), c.newPlayer ? 0 : 1);
    }
}

TEST_F(EventsList, TheDailyPuzzleQuestIsHiddenFromNewPlayersOnNewLevels)
{
    struct Case {
        int relaxLevel;
        bool isOldLevel;
        bool hasRow;
    };
    // The limit is tested from both sides: on a new level, 4 hides the row and 5 shows it. On an
    // old level the relax level doesn't count, so even 0 shows it.
    const Case cases[] = {{0, false, false}, {4, false, false}, {5, false, true}, {4, true, true}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("relax level " + std::to_string(c.relaxLevel) + (c.isOldLevel ? ", old level" : ", new level"));
        m_Data->TaskDict.Clear();
        AddTask(TaskType::DailyPuzzle, 1, 0);
        // A quest that is never hidden, so the list has 2 rows with the puzzle and 1 without, and
        // a wrongly dropped row would show in the count.
        AddTask(TaskType::Relax, 5, 0);
        game::PlayerDataModule::Instance().SetCurrentRelaxLevel(c.relaxLevel);
        // Only the level start is run, as the quest rows are already in eventList by then; their
        // items on the screen are not needed.
        m_List->InitQuestOnLevelStart(c.isOldLevel);
        const bool found = std::any_of(m_List->eventList.begin(), m_List->eventList.end(),
            [](const MahEvent& row) { return row.taskType == TaskType::DailyPuzzle; });
        EXPECT_EQ(found, c.hasRow);
        EXPECT_EQ(m_List->eventList.size(), c.hasRow ? 2u : 1u);
    }
}

// Builds a row by hand, free of any task or feat data, so that the order can be tested on chosen
// values. The task type default is just a filler for feats and rewards.
MahEvent Row(MahEventType type, TaskType task = TaskType::DailyPuzzle, int start = 0, int end = 0, int limit = 0,
             const char* desc = "")
{
    MahEvent row;
    row.type = type;
    row.taskType = task;
    row.startProgress = start;
    row.endProgress = end;
    row.limit = limit;
    row.desc = desc;
    return row;
}

// Sorting needs a strict weak order: no row before itself, no two rows each before the other, and
// both "before" and "equal" carried along a chain. Breaking this is undefined behaviour in the
// standard sorts. All triples of the nine rows are tried. EventLess is static, so no fixture is
// needed.
TEST(EventsOrder, TheRowOrderNeverContradictsItself)
{
    // The pairs below refer to these rows by index, so a new row belongs at the end.
    const std::vector<MahEvent> rows = {
        Row(MahEventType::Task, TaskType::Star, 10, 15, 15, "star at target"),
        Row(MahEventType::Task, TaskType::Relax, 4, 5, 5, "relax at target"),
        Row(MahEventType::Task, TaskType::LevelInRow, 0, 2, 3, "gain 2"),
        Row(MahEventType::Task, TaskType::LuckyTile, 0, 2, 8, "gain 2 too"),
        Row(MahEventType::Task, TaskType::MatchTileA, 0, 0, 10, "no gain"),
        Row(MahEventType::Task, TaskType::DailyPuzzle, 0, 0, 1, "daily"),
        Row(MahEventType::Feat, TaskType::DailyPuzzle, 0, 0, 0, "feat 1"),
        Row(MahEventType::Feat, TaskType::DailyPuzzle, 0, 0, 0, "feat 2"),
        Row(MahEventType::Reward, TaskType::DailyPuzzle, 0, 0, 0, "reward"),
    };
    const auto less = &CompleteEvent::EventLess;
    for (const MahEvent& a : rows) {
        EXPECT_FALSE(less(a, a)) << a.desc;
        for (const MahEvent& b : rows) {
            EXPECT_FALSE(less(a, b) && less(b, a)) << a.desc << " / " << b.desc;
            for (const MahEvent& c : rows) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a.desc << " < " << b.desc << " < " << c.desc;
                }
                // Two rows are equal when neither comes before the other. Star gains 5 and Relax
                // gains 1, yet both are at their target and tie; comparing gains in only some of
                // such cases could break the chain tested here.
                const bool abEqual = !less(a, b) && !less(b, a);
                const bool bcEqual = !less(b, c) && !less(c, b);
                if (abEqual && bcEqual) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a)) << a.desc << " ~ " << b.desc << " ~ " << c.desc;
                }
            }
        }
    }

    // `before` is the expected answer for first against second and `after` for the reverse; false
    // in both means a tie.
    struct Pair {
        size_t first, second;
        bool before, after;
    };
    const Pair pairs[] = {
        {0, 1, false, false}, // both at their target: equal both ways
        {2, 3, false, false}, // equal gains
        {6, 7, false, false}, // two feats
        {5, 0, true, false},  // the daily puzzle first
        {0, 2, true, false},  // a quest at its target before a larger gain
        {2, 4, true, false},  // the larger gain first
        {8, 6, true, false},  // reward, feat, task
        {6, 5, true, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(rows[p.first].desc + " vs " + rows[p.second].desc);
        EXPECT_EQ(less(rows[p.first], rows[p.second]), p.before);
        EXPECT_EQ(less(rows[p.second], rows[p.first]), p.after);
    }

    std::vector<MahEvent> sorted = rows;
    // A stable sort keeps ties in their input order, which the expected list relies on: "star at
    // target" stays ahead of "relax at target", and "gain 2" ahead of "gain 2 too".
    std::stable_sort(sorted.begin(), sorted.end(), less);
    std::vector<std::string> order;
    for (const MahEvent& row : sorted)
        order.push_back(row.desc);
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "feat 1", "feat 2", "daily", "star at target",
                          "relax at target", "gain 2", "gain 2 too", "no gain"}));
}

TEST_F(EventsList, TheFrameAndTheCardOffsetFollowTheRowCount)
{
    struct Case {
        int rows;
        float sh;
        float offset;
    };
    // At a height of 1080, each row adds 75, half the row spacing: 138.5 for one row, 288.5 for
    // three and 438.5 for five. No rows give 0. At a height of 900, five rows get 300 instead of
    // 438.5.
    const Case cases[] = {{0, 1080, 0}, {1, 1080, 138.5f}, {3, 1080, 288.5f}, {5, 1080, 438.5f}, {5, 900, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        // The rows are put straight into eventList without any items, as the offset goes by the
        // number of rows there.
        m_List->eventList.assign(static_cast<size_t>(c.rows), Row(MahEventType::Feat));
        // OffsetY also sizes the frame as it computes the offset, so it has to be called before
        // the size is read. With one row at 1080 the frame is 1080 - 490 + 138.5 = 728.5 high.
        EXPECT_FLOAT_EQ(m_List->OffsetY(c.sh), c.offset);
        const engine::Vector2 size = engine::RectTransform::Of(m_List->EventParent.Get())->SizeDelta();
        EXPECT_FLOAT_EQ(size.x, 900);
        EXPECT_FLOAT_EQ(size.y, c.sh - 490 + c.offset);
    }
}

TEST_F(EventsList, RowsEnterOneRowFromAboveInTheSequence)
{
    // Marks the reward as claimed, which keeps a reward row out and leaves just the two feats.
    game::StoredPrefsUtil::SetBool(game::GameDefine::TaskTodayIsReward, true);
    AddClaimableFeat(FeatType::RelaxLevel);
    AddClaimableFeat(FeatType::HeroLevel);
    m_List->InitQuestOnLevelStart(false);
    m_List->InitEventOnLevelComplete();
    engine::Sequence sequence = engine::Tweens::NewSequence();
    m_List->ShowEvents(&sequence);
    ASSERT_EQ(m_List->eventItemList.size(), 2u);
    EXPECT_FALSE(Shown(Item(0)));
    // The second row waits one row above its place: -93 now, -243 at the end.
    EXPECT_FLOAT_EQ(Y(Item(1)), -93);
    Step();
    EXPECT_TRUE(Shown(Item(0)));
    // Each row's move follows the one before.
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(Item(1)));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(Item(1)));
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Y(Item(0)), -93);
    EXPECT_FLOAT_EQ(Y(Item(1)), -243);
    const engine::Vector2 content = engine::RectTransform::Of(m_List->EventContent.Get())->SizeDelta();
    // The content is larger than its rows: two rows give a height of four, 600.
    EXPECT_FLOAT_EQ(content.y, 4 * 150);
}

TEST_F(EventsList, ClaimingTheFirstOfThreeRowsMovesTheOthersUpByOneRow)
{
    // rewardFirst chooses the kind of the first row, and `animated` whether the rows below slide
    // up or jump.
    struct Case {
        const char* name;
        bool rewardFirst;
        bool animated;
    };
    const Case cases[] = {{"a feat row goes at once", false, false}, {"a reward row goes with a move", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->TaskDict.Clear();
        m_Data->FeatDict.Clear();
        // With the flag set no reward row is made and the ComboLevel feat comes first. With it
        // clear, the one quest at 15 of 15 means all are done, which makes the reward row.
        game::StoredPrefsUtil::SetBool(game::GameDefine::TaskTodayIsReward, !c.rewardFirst);
        if (c.rewardFirst)
            AddTask(TaskType::Star, 15, 15);
        else
            AddClaimableFeat(FeatType::ComboLevel);
        AddClaimableFeat(FeatType::RelaxLevel);
        AddClaimableFeat(FeatType::HeroLevel);
        // Both cases run on one fixture, so the counter and the reports of the case before have to
        // go.
        m_Updates = 0;
        m_Analytics.clear();
        PlayLevel(nullptr);
        ASSERT_EQ(m_List->eventItemList.size(), 3u);
        // The Ref turns false once its object is destroyed, which the check after the move uses; a
        // raw pointer could not tell.
        const engine::Ref<engine::Object> first = Item(0)->GetObject();
        CompleteEventItem* second = Item(1);
        CompleteEventItem* third = Item(2);
        ASSERT_FLOAT_EQ(Y(second), -243);

        // A second tap on the same claim does nothing more.
        engine::Button* claim = Item(0)->ClaimBtn.Get();
        claim->OnClick().Invoke();
        claim->OnClick().Invoke();
        EXPECT_EQ(m_Updates, 1);
        EXPECT_EQ(m_List->eventList.size(), 2u);
        ASSERT_EQ(m_List->eventItemList.size(), 2u);
        EXPECT_EQ(m_List->eventItemList[0].Get(), second);
        // The claim has to remove the same index from eventList and eventItemList, as the two are
        // matched by position.
        EXPECT_EQ(m_List->eventList[0].featType, second->mahEvent.featType);
        // Right after the tap a feat's gap is closed already, with the second row at -93. After a
        // reward it is still at -243 and the third at -393, and both reach their places within 0.4
        // s.
        const float moved = c.animated ? -243.0f : -93.0f;
        EXPECT_FLOAT_EQ(Y(second), moved);
        EXPECT_FLOAT_EQ(Y(third), moved - 150);
        StepSeconds(0.4f);
        EXPECT_FALSE(first);
        EXPECT_FLOAT_EQ(Y(second), -93);
        EXPECT_FLOAT_EQ(Y(third), -243);
        if (c.rewardFirst) {
            // This case began with the flag false, so the claim itself must have stored it.
            EXPECT_TRUE(game::StoredPrefsUtil::GetBool(game::GameDefine::TaskTodayIsReward));
        } else {
            EXPECT_EQ(m_Analytics, (std::vector<std::string>{"CompleteFeatClick:ComboLevel"}));
        }
    }
}

TEST_F(EventsList, ATieredFeatRowShowsTheNextTierSpriteUpToTheLast)
{
    std::vector<engine::SpritePtr> tiers;
    // Each tier gets its own sprite object, so comparing pointers below tells which tier was
    // picked.
    for (int i = 0; i < 3; ++i)
        tiers.push_back(std::make_shared<engine::Sprite>("tier" + std::to_string(i), nullptr, engine::Rect{0, 0, 40, 40}));
    m_List->HeroLimitList = tiers;
    game::StoredPrefsUtil::SetBool(game::GameDefine::TaskTodayIsReward, true);
    struct Case {
        int claimed;
        size_t sprite;
    };
    // The sprite is the one after the claimed tier, held at the last: -1 gives 0, 1 gives 2, and
    // both 2 and 4 stay at 2 instead of running past the three sprites.
    const Case cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 2}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("claimed tier " + std::to_string(c.claimed));
        m_Data->FeatDict.Clear();
        AddClaimableFeat(FeatType::HeroLevel, c.claimed);
        PlayLevel(nullptr);
        ASSERT_EQ(m_List->eventItemList.size(), 1u);
        const CompleteEventItem* item = Item(0);
        EXPECT_TRUE(Shown(item->IconLimitImage.Get()));
        EXPECT_EQ(item->IconLimitImage->GetSprite(), tiers[c.sprite]);
        // A feat's icon is drawn at 0.24, while the quest rows in the next test use 0.6.
        EXPECT_FLOAT_EQ(item->IconImage->GetTransform()->LocalScale().x, 0.24f);
    }
}

TEST_F(EventsList, EachKindOfRowShowsItsOwnParts)
{
    // The four flags say which parts are visible. In these cases a row has either progress or a
    // play button, never both, and the tile quest has a card in place of a description.
    struct Case {
        const char* name;
        TaskType task;
        game::GameMode mode;
        bool progress, card, desc, play;
    };
    const Case cases[] = {
        {"tile quest", TaskType::MatchTileA, game::GameMode::Relax, true, true, false, false},
        {"daily quest", TaskType::DailyPuzzle, game::GameMode::Relax, false, false, true, true},
        {"relax quest in another mode", TaskType::Relax, game::GameMode::Combo, false, false, true, true},
        {"relax quest in its mode", TaskType::Relax, game::GameMode::Relax, true, false, true, false},
        {"hero quest in another mode", TaskType::HeroLevel, game::GameMode::Relax, false, false, true, true},
        {"combo quest in its mode", TaskType::Combo, game::GameMode::Combo, true, false, true, false},
        {"star quest", TaskType::Star, game::GameMode::Hero, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode has to be set before the level is played, as it decides between the two forms
        // of a mode's quest: Relax shows progress in Relax mode and a play button in Combo mode.
        game::PlayerDataModule::Instance().SetCurrentGameMode(c.mode);
        m_Data->TaskDict.Clear();
        // 3 of 10 keeps the quest open, so no reward row replaces it and no claim button shows.
        AddTask(c.task, 10, 3, 7);
        PlayLevel(nullptr);
        ASSERT_EQ(m_List->eventItemList.size(), 1u);
        const CompleteEventItem* item = Item(0);
        EXPECT_EQ(Shown(item->ProgressObj.Get()), c.progress);
        EXPECT_EQ(Shown(item->CollectTaskObj.Get()), c.card);
        EXPECT_EQ(Shown(item->DescText.Get()), c.desc);
        EXPECT_EQ(Shown(item->PlayBtn.Get()), c.play);
        EXPECT_FALSE(Shown(item->ClaimBtn.Get()));
        EXPECT_EQ(item->DescText->GetText(), c.desc ? CompleteEvent::GetDesc(c.task) : item->DescText->GetText());
        EXPECT_FLOAT_EQ(item->IconImage->GetTransform()->LocalScale().x, 0.6f);
        if (c.progress) {
            EXPECT_EQ(item->ProgressText->GetText(), "3/10");
        }
    }
}

TEST_F(EventsList, PlayingAQuestWithoutALevelControllerOnlyLogsAndReports)
{
    // The mode differs from the quest's own, which is what gives the row its play button.
    game::PlayerDataModule::Instance().SetCurrentGameMode(game::GameMode::Combo);
    AddTask(TaskType::Relax, 5, 1);
    PlayLevel(nullptr);
    ASSERT_EQ(m_List->eventItemList.size(), 1u);
    // The fixture makes no level controller, so the tap can't start a level, but it must still
    // report the click and log the reason without failing.
    Item(0)->PlayBtn->OnClick().Invoke();
    EXPECT_EQ(m_Analytics, (std::vector<std::string>{"CompletePlayClick:Relax"}));
    EXPECT_TRUE(m_Log.Contains("no level controller"));
}

TEST_F(EventsList, ARowTemplateThatFailsStopsTheRowsWithTheListKeptToThoseMade)
{
    struct Case {
        const char* name;
        int good; // rows the template builds before it fails
        bool bare; // it then builds an object without the row component, else nothing at all
        const char* logged;
    };
    const Case cases[] = {
        {"builds nothing", 0, false, "row template built nothing"},
        {"builds nothing after two rows", 2, false, "row template built nothing"},
        {"builds a bare object after one row", 1, true, "has no CompleteEventItem"},
    };
    // Kept to be put back at the end: the replacement captures loop variables by reference and
    // must not be called after its pass.
    const engine::TemplateBuilder real = m_List->EventItem;
    // Three open quests ask for three rows, so a template that fails after 0, 1 or 2 rows always
    // fails before the last.
    for (TaskType type : {TaskType::Star, TaskType::Relax, TaskType::HeroLevel})
        AddTask(type, 15, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases expect the same message, so an old entry would hide a missing one.
        m_Log.Clear();
        int built = 0;
        m_List->EventItem = [&]() -> engine::Object* {
            // Counts the calls: with `good` at 2, the first two calls build real rows and the
            // third fails.
            if (built++ < c.good)
                return real();
            return c.bare ? engine::CreateUIObject("Bare") : nullptr;
        };
        PlayLevel(nullptr);
        // eventList is cut as well, from three quests to the rows made, so that each remaining
        // event still has its item.
        EXPECT_EQ(m_List->eventList.size(), static_cast<size_t>(c.good));
        EXPECT_EQ(m_List->eventItemList.size(), static_cast<size_t>(c.good));
        EXPECT_TRUE(m_Log.Contains(c.logged));
        // The rows made still work: the list restarts cleanly on the next level.
        m_List->CompleteTasks();
        StepSeconds(1);
    }
    m_List->EventItem = real;
}

TEST_F(EventsList, ALevelStartForgetsTheLastRows)
{
    AddTask(TaskType::Star, 15, 3);
    PlayLevel(nullptr);
    ASSERT_EQ(m_List->eventItemList.size(), 1u);
    const engine::Ref<engine::Object> row = Item(0)->GetObject();
    m_List->InitQuestOnLevelStart(true);
    // The old row's object is checked after a frame, by which time its destruction has taken
    // effect.
    Step();
    EXPECT_FALSE(row);
    // A level start fills eventList but makes no items; these come with the win. The new entry
    // starts from the task's current progress, 3.
    EXPECT_TRUE(m_List->eventItemList.empty());
    EXPECT_EQ(m_List->eventList.size(), 1u);
    EXPECT_EQ(m_List->eventList[0].startProgress, 3);
}

// Every picture the list, its rows and the toast name is among the generated ones.
TEST_F(EventsList, TheTemplatesFindEveryPicture)
{
    // Gathers the list's icons first, then those of a row and of the toast. The number in a
    // failure message counts through the sprites in that order.
    std::vector<engine::SpritePtr> sprites = {m_List->RewardIcon, m_List->TaskIcon};
    for (const auto* list : {&m_List->FeatIconList, &m_List->RelaxLimitList, &m_List->ComboLimitList, &m_List->HeroLimitList})
        sprites.insert(sprites.end(), list->begin(), list->end());
    // There has to be one icon for each FeatType, so a new feat type needs a picture too.
    EXPECT_EQ(m_List->FeatIconList.size(), game::EnumMembers<FeatType>::list.size());
    engine::Object* row = m_List->EventItem();
    for (const engine::Image* image : row->GetComponentsInChildren<engine::Image>(true))
        sprites.push_back(image->GetSprite());
    engine::Object* toast = game::BuildEventsNotice(m_Canvas);
    for (const engine::Image* image : toast->GetComponentsInChildren<engine::Image>(true))
        sprites.push_back(image->GetSprite());
    for (size_t i = 0; i < sprites.size(); ++i)
        EXPECT_TRUE(sprites[i]) << "picture " << i;
    // The row was built without a parent given here, so it is destroyed by hand, while the toast
    // was built on the canvas.
    engine::Object::Destroy(row);
}

} // namespace
