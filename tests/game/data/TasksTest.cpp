/*
 * Checks the life of the daily tasks: building the set, counting events, claiming, saving and
 * starting over on a new day. UpdateTask and RewardTask first compare the stored TaskDate with the
 * current day of the year and build a new set if they differ, so the tests move the clock or store
 * a 0 and then send an event. The set lives in TaskDict, while the preferences keep its saved
 * form, the counter that picks the rotating task and the tile faces already used. Two tests need
 * no store and work on single MahTask values.
 */
#include "DataFixture.h"

#include "engine/core/Log.h"
#include "game/core/StoredPrefsUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using datatest::DataFixture;
using datatest::SetLocalNow;
using engine::DateTime;
using game::DataManager;
using game::MahTask;
using game::TaskType;

constexpr const char* kRed = game::EventName::UI_UPDATE_EVENTS_RED_POINT;
constexpr const char* kPlayRed = game::EventName::UI_UPDATE_PLAY_RED_POINT;
// Raised on completion by some task types only, with the completed MahTask as its value; the two
// red-point messages above are raised by all types tested here.
constexpr const char* kNotice = game::EventName::EVENTS_NOTICE_COMPLETE;

// Keeps the iteration order of TaskDict, so comparing the result checks order too. That order is
// not the numeric one: LuckyTile is stored as type 2 but comes last, after the fixed tasks.
std::vector<TaskType> TypesOf(const DataManager& data)
{
    std::vector<TaskType> types;
    for (const auto& [type, task] : data.TaskDict)
        types.push_back(type);
    return types;
}

class Tasks : public DataFixture {
protected:
    // Dereferences the optional, so the task must be part of today's set.
    int Progress(TaskType type) const { return m_Data->GetTask(type)->progress; }
};

TEST_F(Tasks, FreshInstallGetsTheFourFixedTasksAndTheFirstRotatingOne)
{
    MakeStore();
    // With a counter of 0 the rotating pick is LuckyTile, and the counter then moves on to 1.
    EXPECT_EQ(TypesOf(*m_Data), (std::vector<TaskType>{TaskType::DailyPuzzle, TaskType::MatchTileA,
                                    TaskType::MatchTileB, TaskType::LevelInRow, TaskType::LuckyTile}));
    const std::pair<TaskType, int> limits[] = {{TaskType::DailyPuzzle, 1}, {TaskType::MatchTileA, 10},
        {TaskType::MatchTileB, 10}, {TaskType::LevelInRow, 3}, {TaskType::LuckyTile, 8}};
    for (const auto& [type, limit] : limits) {
        SCOPED_TRACE(game::EnumName(type));
        EXPECT_EQ(m_Data->GetTask(type)->limit, limit);
        EXPECT_EQ(Progress(type), 0);
        EXPECT_FALSE(m_Data->GetTask(type)->isRewarded);
    }
    // The faces are drawn anew for each set, so only their range and their difference can be
    // expected, not fixed values.
    const int a = m_Data->GetTask(TaskType::MatchTileA)->tileValue;
    const int b = m_Data->GetTask(TaskType::MatchTileB)->tileValue;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a >= 1 && a <= 38 && b >= 1 && b <= 38);
    EXPECT_EQ(m_Data->GetTask(TaskType::DailyPuzzle)->tileValue, 0);
    EXPECT_EQ(StoredInt("TaskIndex"), 1);
    // 10 March 2026 is day 31 + 28 + 10 = 69.
    EXPECT_EQ(StoredInt("TaskDate"), DateTime(2026, 3, 10).DayOfYear());
    // Both faces go into the history at once, A before B, to keep later days from drawing them
    // again.
    EXPECT_EQ(Stored("history_tile"), std::to_string(a) + "|" + std::to_string(b));
    EXPECT_EQ(Stored("TaskHistory"), "<absent>") << "tasks are stored on a claim or a board save";
    EXPECT_EQ(m_Data->FeatDict.Size(), 24u);
    EXPECT_FALSE(m_Data->IsTaskReady());
    EXPECT_EQ(m_Data->GetUnCompleteTask().size(), 5u);
}

TEST_F(Tasks, TheRotatingTaskDependsOnStarsAndTheCounter)
{
    struct Case {
        int stars;
        int index;
        TaskType type;
        int limit;
    };
    // The counter picks by remainder from a list that grows with the stars: three tasks below 30
    // stars, Combo as a fourth from 30 and HeroLevel as a fifth from 60. Index 4 therefore gives 4
    // mod 3 = 1, Star, with 0 stars, 4 mod 4 = 0, LuckyTile, with 59, and 4 mod 5 = 4, HeroLevel,
    // with 60.
    const Case cases[] = {
        {0, 0, TaskType::LuckyTile, 8},  {0, 1, TaskType::Star, 15},      {29, 2, TaskType::Relax, 5},
        {0, 4, TaskType::Star, 15},      {30, 3, TaskType::Combo, 10},    {45, 7, TaskType::Combo, 10},
        {59, 4, TaskType::LuckyTile, 8}, {60, 4, TaskType::HeroLevel, 3}, {90, 9, TaskType::HeroLevel, 3},
        {60, 8, TaskType::Combo, 10},
    };
    MakeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, index " << c.index);
        // A single entry for level 0 carries the whole star count, since only the sum matters
        // here.
        engine::PlayerPrefs::SetString("LevelStarList", c.stars ? "0-" + std::to_string(c.stars) : "");
        engine::PlayerPrefs::SetInt("TaskIndex", c.index);
        // Marks the current set as outdated, so that the next event builds a new one from the
        // stars and index of this case.
        engine::PlayerPrefs::SetInt("TaskDate", 0);
        m_Data->UpdateTask(TaskType::DailyPuzzle);
        ASSERT_EQ(m_Data->TaskDict.Size(), 5u);
        // The rotating task is added after the four fixed ones, so it is the last entry. The size
        // check above must hold first, or this would read a fixed task.
        const auto& [type, task] = *std::prev(m_Data->TaskDict.end());
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(task.limit, c.limit);
        EXPECT_EQ(StoredInt("TaskIndex"), c.index + 1);
    }
}

TEST_F(Tasks, ARegenerationCounterAtTheIntegerEndWrapsAround)
{
    // Has to be stored before MakeStore, which builds the first set from it.
    engine::PlayerPrefs::SetInt("TaskIndex", std::numeric_limits<int32_t>::max());
    MakeStore();
    ASSERT_EQ(m_Data->TaskDict.Size(), 5u);
    EXPECT_TRUE(m_Data->GetTask(TaskType::Star)) << "2147483647 mod 3 = 1";
    EXPECT_EQ(StoredInt("TaskIndex"), std::numeric_limits<int32_t>::min());

    engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    // The counter is now -2147483648, and in C++ its remainder by 3 is -2, which cannot serve as a
    // list position as it is. The pick has to bring it into range first.
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    EXPECT_EQ(m_Data->TaskDict.Size(), 5u) << "a negative counter still picks a rotating task";
    EXPECT_EQ(StoredInt("TaskIndex"), std::numeric_limits<int32_t>::min() + 1);
}

// Each row sets the progress directly and sends one event. The rules behind the rows: a complete
// task no longer changes, Star adds its value up to the target, LevelInRow falls to 0 on a loss,
// and a tile task moves by one only if the value is its own face.
TEST(TaskProgress, Rules)
{
    // Both ends of int are tried because the plain arithmetic would overflow: kMax - 1 plus kMax
    // going up, and kMin minus 1 on an undo.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        MahTask task;
        int progress;
        int value;
        bool minus;
        int expected;
    };
    const Case cases[] = {
        {"star gain capped at the target", MahTask(TaskType::Star, 15), 13, 3, false, 15},
        {"no stars change nothing", MahTask(TaskType::Star, 15), 4, 0, false, 4},
        {"negative stars change nothing", MahTask(TaskType::Star, 15), 4, -2, false, 4},
        {"a loss breaks the run", MahTask(TaskType::LevelInRow, 3), 2, 0, false, 0},
        {"a win extends the run", MahTask(TaskType::LevelInRow, 3), 1, 1, false, 2},
        {"a complete run survives a loss", MahTask(TaskType::LevelInRow, 3), 3, 0, false, 3},
        {"a pair of the task's face", MahTask(TaskType::MatchTileA, 10, 17), 4, 17, false, 5},
        {"a pair of another face", MahTask(TaskType::MatchTileB, 10, 17), 4, 16, false, 4},
        {"an undo of the task's face", MahTask(TaskType::MatchTileA, 10, 17), 4, 17, true, 3},
        {"an undo of another face", MahTask(TaskType::MatchTileA, 10, 17), 4, 9, true, 4},
        {"an undo at 0 stays at 0", MahTask(TaskType::MatchTileB, 10, 17), 0, 17, true, 0},
        {"an undo of a complete task", MahTask(TaskType::MatchTileA, 10, 17), 10, 17, true, 10},
        {"other tasks count one whatever the value", MahTask(TaskType::Relax, 5), 1, 7, false, 2},
        {"a complete task stays", MahTask(TaskType::Combo, 10), 10, 1, false, 10},
        {"stars near the integer limit", MahTask(TaskType::Star, kMax), kMax - 1, kMax, false, kMax},
        {"an undo at the lowest count", MahTask(TaskType::MatchTileA, 10, 17), kMin, 17, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MahTask task = c.task;
        task.progress = c.progress;
        task.UpdateTask(c.value, c.minus);
        EXPECT_EQ(task.progress, c.expected);
    }
}

TEST_F(Tasks, CompletionRaisesItsMessagesOnce)
{
    struct Case {
        MahTask task;
        int value;
        // Whether the type also raises the notice; Star, DailyPuzzle and HeroLevel do not.
        bool notice;
    };
    const Case cases[] = {
        {MahTask(TaskType::Star, 15), 20, false},
        {MahTask(TaskType::LuckyTile, 1), 1, true},
        {MahTask(TaskType::MatchTileA, 1, 5), 5, true},
        {MahTask(TaskType::MatchTileB, 1, 5), 5, true},
        {MahTask(TaskType::Combo, 1), 1, true},
        {MahTask(TaskType::DailyPuzzle, 1), 1, false},
        {MahTask(TaskType::HeroLevel, 1), 1, false},
    };
    std::vector<MahTask> notices;
    // Copies the task out of the message, so its state at the moment of the notice can be checked
    // later.
    game::EventManager::Instance().RegisterEvent(kNotice, game::EventCallback([&](const game::EventInfo& info) {
        if (const MahTask* task = info.ValueAs<MahTask>())
            notices.push_back(*task);
    }));
    for (const Case& c : cases) {
        const std::string name = game::EnumName(c.task.type);
        SCOPED_TRACE(name);
        // The records collect over the whole test, so they are emptied to let the counts below
        // speak for one case.
        ClearRecords();
        notices.clear();
        MahTask task = c.task;
        // The first call reaches the target, also for Star, where 20 is cut to 15. The second
        // meets a complete task and must raise nothing more.
        task.UpdateTask(c.value, false);
        task.UpdateTask(c.value, false);
        EXPECT_EQ(Raised(kRed), 1u);
        EXPECT_EQ(Raised(kPlayRed), 1u);
        EXPECT_EQ(Raised(kNotice), c.notice ? 1u : 0u);
        EXPECT_EQ(m_Analytics, (std::vector<std::string>{"TaskComplete:" + name}));
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].type, c.task.type);
            // The progress is already at the target when the notice goes out, so a listener sees
            // the finished state.
            EXPECT_EQ(notices[0].progress, notices[0].limit);
        }
    }
}

TEST(TaskRecord, TextAndJsonForms)
{
    MahTask task(TaskType::MatchTileA, 10, 17);
    task.progress = 4;
    // The text form leaves out the tile face. Only the JSON form keeps it, so only that one can
    // restore a tile task.
    EXPECT_EQ(task.ToString(), "MatchTileA,10,4,False");
    EXPECT_EQ(engine::DumpJson(engine::Json(task)),
        R"({"type":3,"limit":10,"progress":4,"isRewarded":false,"tileValue":17})");
    std::string error;
    // The keys are in a different order than the writer uses, since reading goes by name.
    const auto read =
        engine::JsonTo<MahTask>(R"({"tileValue":17,"isRewarded":true,"type":5,"progress":15,"limit":15})", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->type, TaskType::Star);
    EXPECT_TRUE(read->isRewarded);
    EXPECT_EQ(read->ToString(), "Star,15,15,True");
    // A number that names no task type fails the whole record, as does a limit that is not a
    // number.
    EXPECT_FALSE(engine::JsonTo<MahTask>(R"({"type":42})", &error));
    EXPECT_FALSE(engine::JsonTo<MahTask>(R"({"limit":"ten"})", &error));
}

TEST_F(Tasks, SavedTasksLoadBackOnTheSameDay)
{
    MakeStore();
    m_Data->UpdateTask(TaskType::LuckyTile);
    m_Data->UpdateTask(TaskType::LevelInRow, 1);
    m_Data->SaveEvent();
    const std::string saved = Stored("TaskHistory");
    const MahTask a = *m_Data->GetTask(TaskType::MatchTileA);
    // An rfind that may only match at position 0 tests for a prefix. The expected text ends before
    // the tile face, which is drawn and not known in advance.
    EXPECT_EQ(saved.rfind(R"({"DailyPuzzle":{"type":0,"limit":1,"progress":0,"isRewarded":false,"tileValue":0},)"
                          R"("MatchTileA":{"type":3,"limit":10,"progress":0,"isRewarded":false,"tileValue":)",
                  0),
        0u)
        << saved;
    EXPECT_NE(saved.find(R"("LuckyTile":{"type":2,"limit":8,"progress":1,"isRewarded":false,"tileValue":0}})"),
        std::string::npos);

    // A later start on the same day reads them back.
    SetLocalNow(DateTime(2026, 3, 10, 23, 59, 0));
    // The next MakeStore brings a second store, so the first one is kept at hand for the
    // comparison.
    const DataManager* first = m_Data;
    DataManager* again = MakeStore();
    EXPECT_EQ(TypesOf(*again), TypesOf(*first));
    EXPECT_EQ(again->GetTask(TaskType::LuckyTile)->progress, 1);
    EXPECT_EQ(again->GetTask(TaskType::LevelInRow)->progress, 1);
    EXPECT_EQ(again->GetTask(TaskType::MatchTileA)->tileValue, a.tileValue);
    // Still 1: the set was read back, not built again, which would have moved the counter to 2.
    EXPECT_EQ(StoredInt("TaskIndex"), 1);
}

TEST_F(Tasks, AStoredTaskMapThatDoesNotReadIsReplacedWithALogLine)
{
    // With today's day number the store tries to read the saved tasks; with another day it would
    // drop them without looking at the text.
    engine::PlayerPrefs::SetInt("TaskDate", DateTime(2026, 3, 10).DayOfYear());
    engine::PlayerPrefs::SetString("TaskHistory", R"({"DailyPuzzle":{"type":0,"limit":1)");
    engine::LogCapture log;
    MakeStore();
    EXPECT_TRUE(log.Contains("TaskHistory: expected a JSON object"));
    EXPECT_EQ(m_Data->TaskDict.Size(), 5u);

    // One bad entry among good ones is left out alone.
    engine::PlayerPrefs::SetString("TaskHistory",
        R"({"Bogus":{"type":1},"Star":{"type":5,"limit":15,"progress":3},"Relax":{"limit":"x"}})");
    // TaskDate still holds today, so this text is read too. Star is the only entry that parses,
    // and the set is not filled up to five again.
    DataManager* again = MakeStore();
    EXPECT_EQ(TypesOf(*again), std::vector<TaskType>{TaskType::Star});
    EXPECT_EQ(again->GetTask(TaskType::Star)->progress, 3);
    EXPECT_TRUE(log.Contains("\"Bogus\" names no TaskType"));
}

TEST_F(Tasks, ANewDayRegeneratesBeforeTheEventCounts)
{
    MakeStore();
    m_Data->UpdateTask(TaskType::LuckyTile);
    // Stands for a mark left by yesterday, which the new day must clear together with the saved
    // tasks.
    engine::PlayerPrefs::SetString("TaskTodayIsReward", "1");
    m_Data->SaveEvent();
    const int yesterdayA = m_Data->GetTask(TaskType::MatchTileA)->tileValue;

    engine::Clock::Advance(datatest::Hours(12)); // local midnight
    ClearRecords();
    // The first pair of the new day: it reaches the new MatchTileA task only if the faces agree.
    const int face = 5;
    m_Data->UpdateTask(TaskType::MatchTileA, face);
    EXPECT_EQ(StoredInt("TaskDate"), DateTime(2026, 3, 11).DayOfYear());
    EXPECT_EQ(Stored("TaskTodayIsReward"), "<absent>");
    // The new set exists only in memory until a claim or a board save writes it.
    EXPECT_EQ(Stored("TaskHistory"), "<absent>");
    EXPECT_EQ(StoredInt("TaskIndex"), 2);
    EXPECT_EQ(m_Data->TaskDict.Size(), 5u);
    EXPECT_FALSE(m_Data->GetTask(TaskType::LuckyTile)) << "the rotating task moved on to Star";
    EXPECT_EQ(m_Data->GetTask(TaskType::Star)->progress, 0);
    const MahTask a = *m_Data->GetTask(TaskType::MatchTileA);
    // Yesterday's faces are in the history, and with 2 of 38 used the draw still avoids them.
    EXPECT_NE(a.tileValue, yesterdayA);
    EXPECT_EQ(a.progress, a.tileValue == face ? 1 : 0);
    EXPECT_EQ(m_Data->FeatDict.Size(), 24u) << "feats are not reloaded";
}

// TaskDate holds no year. 10 March is day 69 in both 2026 and 2027, so a full year passes
// unnoticed, while 11 March is day 70 and starts a new set.
TEST_F(Tasks, TheDayIsTheDayOfTheYearOnly)
{
    MakeStore();
    m_Data->UpdateTask(TaskType::LuckyTile);
    SetLocalNow(DateTime(2027, 3, 10, 9, 0, 0));
    m_Data->UpdateTask(TaskType::LuckyTile);
    EXPECT_EQ(Progress(TaskType::LuckyTile), 2) << "one year later is the same day";
    SetLocalNow(DateTime(2027, 3, 11, 0, 0, 1));
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    EXPECT_EQ(StoredInt("TaskIndex"), 2);
}

// An undo takes back a match made before the rollover, so the call that finds the new day builds
// the set and stops there. An ordinary event in the same position does count, as
// ANewDayRegeneratesBeforeTheEventCounts shows.
TEST_F(Tasks, AnUndoArrivingWithTheNewDayIsDropped)
{
    MakeStore();
    engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    // Any task would count an event that got through; DailyPuzzle counts one whatever it is told.
    m_Data->UpdateTask(TaskType::DailyPuzzle, 1, true);
    EXPECT_EQ(StoredInt("TaskIndex"), 2) << "the tasks rolled over";
    EXPECT_EQ(Progress(TaskType::DailyPuzzle), 0);
    m_Data->UpdateTask(TaskType::DailyPuzzle, 1, true);
    EXPECT_EQ(Progress(TaskType::DailyPuzzle), 1) << "later on the same day events count again";
}

TEST_F(Tasks, AnUndoOnANewDaysTaskNeverGoesBelowZero)
{
    MakeStore();
    const int face = m_Data->GetTask(TaskType::MatchTileB)->tileValue;
    // The pair was matched before midnight and another event already rolled the tasks over; the new task may
    // well carry the same face.
    engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    // This event does the rollover, so the undo below is no longer dropped for arriving first and
    // really reaches the new task.
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    // Set by hand because the history keeps yesterday's face from being drawn again so soon;
    // without a matching face the undo would be ignored anyway.
    m_Data->TaskDict.Find(TaskType::MatchTileB)->tileValue = face;
    m_Data->UpdateTask(TaskType::MatchTileB, face, true);
    EXPECT_EQ(Progress(TaskType::MatchTileB), 0);
    // Saved as well, so that a negative count cannot hide behind a corrected value in memory.
    m_Data->SaveEvent();
    EXPECT_NE(Stored("TaskHistory").find(R"("MatchTileB":{"type":4,"limit":10,"progress":0,)"), std::string::npos);
}

TEST_F(Tasks, ClaimingNeedsACompleteUnclaimedTaskAndSaves)
{
    MakeStore();
    EXPECT_FALSE(m_Data->RewardTask(TaskType::LuckyTile)) << "incomplete";
    EXPECT_FALSE(m_Data->RewardTask(TaskType::Combo)) << "not held today";
    // A refused claim writes neither record; the successful one below writes both the tasks and
    // the feats.
    EXPECT_EQ(Stored("TaskHistory"), "<absent>");
    EXPECT_EQ(Stored("FeatHistory"), "<absent>");

    m_Data->UpdateTask(TaskType::DailyPuzzle);
    EXPECT_TRUE(m_Data->RewardTask(TaskType::DailyPuzzle));
    EXPECT_TRUE(m_Data->GetTask(TaskType::DailyPuzzle)->isRewarded);
    EXPECT_NE(Stored("TaskHistory").find(R"("DailyPuzzle":{"type":0,"limit":1,"progress":1,"isRewarded":true,)"),
        std::string::npos);
    EXPECT_NE(Stored("FeatHistory"), "<absent>");
    EXPECT_FALSE(m_Data->RewardTask(TaskType::DailyPuzzle)) << "claimed once";
}

TEST_F(Tasks, AClaimAfterTheDayRolledOverAnswersFalseAndSavesNothing)
{
    // Yesterday's lucky-tile task was complete when midnight passed; today's set has the Star task instead.
    for (TaskType claimed : {TaskType::LuckyTile, TaskType::DailyPuzzle}) {
        SCOPED_TRACE(game::EnumName(claimed));
        // Puts counter, date and saved tasks back to a fresh install, so both rounds start with
        // LuckyTile as the rotating task.
        engine::PlayerPrefs::DeleteAll();
        SetLocalNow(DateTime(2026, 3, 10, 12, 0, 0));
        MakeStore();
        // Eight events are the full target of the lucky-tile task; DailyPuzzle needs just one.
        for (int i = 0; i < 8; ++i)
            m_Data->UpdateTask(TaskType::LuckyTile);
        m_Data->UpdateTask(TaskType::DailyPuzzle);
        ASSERT_TRUE(m_Data->GetTask(claimed)->IsComplete());
        // Leaves a TaskHistory behind, so that finding it absent later proves it was dropped.
        m_Data->SaveEvent();
        const std::string feats = Stored("FeatHistory");

        // From 12:00 this leads to 01:00 on the next day.
        engine::Clock::Advance(datatest::Hours(13));
        // RewardTask checks the day itself, so the claim is what triggers the rollover, and it
        // then finds no complete task to reward.
        EXPECT_FALSE(m_Data->RewardTask(claimed));
        EXPECT_EQ(Stored("TaskHistory"), "<absent>") << "yesterday's tasks were dropped and nothing saved";
        EXPECT_EQ(Stored("FeatHistory"), feats);
        EXPECT_EQ(StoredInt("TaskIndex"), 2);
        const std::optional<MahTask> today = m_Data->GetTask(claimed);
        // DailyPuzzle is in every set, so it is back with fresh progress, while LuckyTile gave way
        // to Star.
        EXPECT_EQ(today.has_value(), claimed == TaskType::DailyPuzzle);
        if (today) {
            EXPECT_FALSE(today->isRewarded);
            EXPECT_EQ(today->progress, 0);
        }
    }
}

TEST_F(Tasks, TileFacesDoNotRepeatUntilAllHaveBeenUsed)
{
    MakeStore();
    std::vector<int> faces;
    const auto collect = [&] {
        faces.push_back(m_Data->GetTask(TaskType::MatchTileA)->tileValue);
        faces.push_back(m_Data->GetTask(TaskType::MatchTileB)->tileValue);
    };
    collect();
    // Two faces a day use up all 38 in 19 days: the first day is collected above, the other 18
    // here.
    for (int day = 1; day < 19; ++day) {
        engine::Clock::Advance(engine::TimeSpan::FromDays(1));
        m_Data->UpdateTask(TaskType::DailyPuzzle);
        collect();
    }
    ASSERT_EQ(faces.size(), 38u);
    EXPECT_EQ(std::set<int>(faces.begin(), faces.end()).size(), 38u);
    EXPECT_EQ(*std::min_element(faces.begin(), faces.end()), 1);
    EXPECT_EQ(*std::max_element(faces.begin(), faces.end()), 38);
    // The full list stays stored until the next draw needs a face; only then is it emptied.
    EXPECT_EQ(game::StoredPrefsUtil::GetIntList("history_tile").size(), 38u);

    // The next draw starts the list afresh.
    engine::Clock::Advance(engine::TimeSpan::FromDays(1));
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    const std::vector<int32_t> fresh = game::StoredPrefsUtil::GetIntList("history_tile");
    // Only the two faces drawn today remain, so the whole range except these is open again.
    EXPECT_EQ(fresh, (std::vector<int32_t>{m_Data->GetTask(TaskType::MatchTileA)->tileValue,
                         m_Data->GetTask(TaskType::MatchTileB)->tileValue}));
}

TEST_F(Tasks, TheTurnHistoryCanHoldBackTheRotatingTask)
{
    // The counter of a fresh start picks LuckyTile, which is already listed for this turn. No
    // other task takes its place, so only the four fixed ones remain.
    engine::PlayerPrefs::SetString("TaskTurnHistory", "LuckyTile");
    MakeStore();
    EXPECT_EQ(m_Data->TaskDict.Size(), 4u) << "the listed task is not given again in this turn";
    // The names are separated by line breaks. These three are all the rotating tasks open below 30
    // stars, so the turn is complete: the list is cleared, and the counter, now 1, gives Star.
    engine::PlayerPrefs::SetString("TaskTurnHistory", "LuckyTile\nStar\nRelax");
    engine::PlayerPrefs::SetInt("TaskDate", 0);
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    EXPECT_EQ(Stored("TaskTurnHistory"), "<absent>") << "a full turn starts afresh";
    EXPECT_TRUE(m_Data->GetTask(TaskType::Star));
}

} // namespace
