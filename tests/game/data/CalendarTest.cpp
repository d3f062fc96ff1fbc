/*
 * Tests the daily puzzle calendar: single days, months, and the twelve-month window that follows
 * the local date. Days and months are built from PlayerPrefs keys, so most tests write keys, build
 * or initialise the objects and then compare both the objects and the keys left behind. The window
 * is static state: Reset drops it, Init builds it from the store, and UpdateData moves a running
 * one to the current date. Months that fall out are added to the stored totals and their keys are
 * deleted, so the star total over everything must stay the same through any such move.
 */
#include "DataFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using datatest::DataFixture;
using datatest::SetLocalNow;
using engine::DateTime;
using game::DailyPuzzleDayData;
using game::DailyPuzzleMonthData;
using game::LevelHistoryData;
using game::TaskType;

std::string Day(int year, int month, int day)
{
    // Year, month and day are joined by underscores with zero padding, the suffix that the day
    // keys share.
    return DailyPuzzleDayData::KeyDate(DateTime(year, month, day));
}

void Pass(int year, int month, int day, int stars = 3)
{
    // The keys are written directly, so a day object or window built earlier does not notice them;
    // callers build or call Init afterwards.
    engine::PlayerPrefs::SetString("DailyPuzzleDayPass_" + Day(year, month, day), "1");
    engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_" + Day(year, month, day), stars);
}

void PassMonth(int year, int month, int stars = 3)
{
    // The star total follows from the month's length: December at 2 stars gives 62, February 2025
    // at 1 star gives 28.
    for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day)
        Pass(year, month, day, stars);
}

// The window as "yyyy-mm" texts, oldest first.
std::vector<std::string> Window()
{
    // The month number is not padded, so March 2025 reads 2025-3 in the expected lists.
    std::vector<std::string> months;
    for (const game::DailyPuzzleMonthPtr& month : *DailyPuzzleMonthData::AllMonthList())
        months.push_back(std::to_string(month->m_Year) + "-" + std::to_string(month->m_Month));
    return months;
}

// A board of `left` tiles (two faces each pair) of a level with limit 60 and `ticks` left.
LevelHistoryData Board(int left, int ticks)
{
    // A limit of 60 corresponds to 6000 ticks, the full time against which the stars are measured.
    // With left at 0 the value list is present but empty, which is what a finished board looks
    // like.
    LevelHistoryData board;
    board.gameLevel = game::GameLevel{};
    board.gameLevel->id = 69;
    board.gameLevel->limit = 60;
    board.gameLevel->groupCount = 1;
    std::vector<int32_t> faces;
    for (int i = 0; i < left; ++i) {
        board.gameLevel->cardList.push_back({engine::Decimal(2 * i), engine::Decimal(0), engine::Decimal(0)});
        // Neighbouring tiles share a face: indices 0 and 1 get face 1, indices 2 and 3 get face 2.
        faces.push_back(1 + i / 2);
    }
    board.valueList = faces;
    // A filled list here lets a test see that saving a daily board drops it.
    board.propIndexList = std::vector<int32_t>{0};
    board.turnOverIndexList = std::vector<game::LayoutPosition>{};
    board.time = ticks;
    return board;
}

class Calendar : public DataFixture {};

TEST_F(Calendar, ADayReadsItsFourKeys)
{
    const std::string date = Day(2026, 3, 7);
    EXPECT_EQ(date, "2026_03_07");
    engine::PlayerPrefs::SetString("DailyPuzzleDayData_" + date, Board(6, 2000).ToJsonText());
    engine::PlayerPrefs::SetInt("DailyPuzzleDayCount_" + date, 12);
    engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_" + date, 2);
    // The time of day is given on purpose: the day must cut it off, or its keys would not be tied
    // to the date alone.
    DailyPuzzleDayData day(DateTime(2026, 3, 7, 15, 30, 0));
    EXPECT_EQ(day.Date(), DateTime(2026, 3, 7));
    ASSERT_TRUE(day.History());
    EXPECT_EQ(day.History()->valueList->size(), 6u);
    EXPECT_EQ(day.Count(), 12);
    EXPECT_FALSE(day.IsPass());
    EXPECT_EQ(day.StarNum(), 2);
    // Progress is the share of tiles still on the board, here 6 of 12.
    EXPECT_FLOAT_EQ(day.GetProgress(), 0.5f);

    DailyPuzzleDayData empty(DateTime(2026, 3, 8));
    EXPECT_FALSE(empty.History());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FLOAT_EQ(empty.GetProgress(), 0);
    // The three keys are the ones set above for 7 March; building the empty 8 March must not add a
    // fourth.
    EXPECT_TRUE(engine::PlayerPrefs::Store()->Keys().size() == 3u) << "reading an empty day writes nothing";
}

TEST_F(Calendar, ABoardWithoutACountGetsTheDaysLevelSize)
{
    // The path and id carry the day of the year: 31 days of January, 28 of February and 7 of March
    // make 66.
    WriteLevel("Levels/Daily/level_66", 66, 8); // 2026-03-07 is day 66
    engine::PlayerPrefs::SetString("DailyPuzzleDayData_2026_03_07", Board(2, 100).ToJsonText());
    DailyPuzzleDayData day(DateTime(2026, 3, 7));
    EXPECT_EQ(day.Count(), 8);
    // The count taken from the level is written back, so a later build finds it in the store.
    EXPECT_EQ(StoredInt("DailyPuzzleDayCount_2026_03_07"), 8);
    // Two tiles left of 8 give 0.25. The value shrinks as the player clears the board.
    EXPECT_FLOAT_EQ(day.GetProgress(), 0.25f);
}

TEST_F(Calendar, APassedDayWithoutStarsIsRepairedOnceAndFeedsTheStarTask)
{
    MakeStore();
    engine::PlayerPrefs::SetInt("TaskIndex", 1);
    // TaskDate holds a day of the year, which is never 0, so UpdateTask sees another day and
    // generates the tasks anew.
    engine::PlayerPrefs::SetInt("TaskDate", 0);
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    ASSERT_TRUE(m_Data->GetTask(TaskType::Star));

    // Only the pass key is written. Building the day fills in three stars and feeds them to the
    // Star task.
    engine::PlayerPrefs::SetString("DailyPuzzleDayPass_2026_03_02", "1");
    DailyPuzzleDayData first(DateTime(2026, 3, 2));
    EXPECT_EQ(first.StarNum(), 3);
    EXPECT_EQ(StoredInt("DailyPuzzleDayStar_2026_03_02"), 3);
    // The second build finds the star key already stored, so the task must not gain another three.
    DailyPuzzleDayData again(DateTime(2026, 3, 2));
    EXPECT_EQ(again.StarNum(), 3);
    EXPECT_EQ(m_Data->GetTask(TaskType::Star)->progress, 3) << "fed once";
}

TEST_F(Calendar, FinishingTheBoardPassesTheDayAndBooksItsStars)
{
    MakeStore();
    engine::PlayerPrefs::SetInt("TaskIndex", 1);
    engine::PlayerPrefs::SetInt("TaskDate", 0);
    m_Data->UpdateTask(TaskType::DailyPuzzle);

    DailyPuzzleDayData day(DateTime(2026, 3, 9));
    // This first save sets the day's count to the ten tiles of the board; later progress is
    // measured against it.
    day.SaveHistory(Board(10, 5000), true);
    EXPECT_EQ(day.Count(), 10);
    EXPECT_EQ(StoredInt("DailyPuzzleDayCount_2026_03_09"), 10);
    const std::string saved = Stored("DailyPuzzleDayData_2026_03_09");
    EXPECT_NE(saved.find("\"propIndexList\":null"), std::string::npos) << "daily boards keep no lucky tiles";
    EXPECT_FALSE(day.History()->propIndexList);

    // Events recorded so far are dropped, so the red point below can only come from finishing the
    // board.
    ClearRecords();
    day.SaveHistory(Board(0, 2000), false); // 2000 of 6000 ticks left: two stars
    EXPECT_TRUE(day.IsPass());
    EXPECT_EQ(Stored("DailyPuzzleDayPass_2026_03_09"), "1");
    EXPECT_EQ(day.StarNum(), 2);
    EXPECT_EQ(StoredInt("DailyPuzzleDayStar_2026_03_09"), 2);
    // A finished board is removed from the store and from memory, while the pass and star keys
    // stay.
    EXPECT_EQ(Stored("DailyPuzzleDayData_2026_03_09"), "<absent>");
    EXPECT_FALSE(day.History());
    EXPECT_EQ(Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT), 1u);
    EXPECT_EQ(m_Data->GetTask(TaskType::Star)->progress, 2);

    // A replay of a passed day only books better stars.
    ClearRecords();
    // 1000 ticks left earn no more than the two stars already booked, so nothing changes.
    day.SaveHistory(Board(0, 1000), false);
    EXPECT_EQ(day.StarNum(), 2);
    day.SaveHistory(Board(0, 3500), false);
    EXPECT_EQ(day.StarNum(), 3);
    // The task grows by the gain alone: from 2 to 3 stars adds 1, where adding the full 3 would
    // give 5.
    EXPECT_EQ(m_Data->GetTask(TaskType::Star)->progress, 3);
    // The red point is raised when a day is first passed, not when its stars improve.
    EXPECT_EQ(Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT), 0u);
}

TEST_F(Calendar, RetryDropsTheBoardAndKeepsTheStars)
{
    Pass(2026, 3, 4, 2);
    DailyPuzzleDayData day(DateTime(2026, 3, 4));
    day.SaveHistory(Board(4, 5900), true);
    // The board goes but the count of 4 stays along with the stars, unlike ClearData below, which
    // removes all four keys.
    day.ClearLevelData(false);
    EXPECT_EQ(Stored("DailyPuzzleDayData_2026_03_04"), "<absent>");
    EXPECT_EQ(StoredInt("DailyPuzzleDayStar_2026_03_04"), 2);
    EXPECT_EQ(StoredInt("DailyPuzzleDayCount_2026_03_04"), 4);
    EXPECT_EQ(day.StarNum(), 2);

    day.ClearData();
    for (const char* key : {"DailyPuzzleDayPass_2026_03_04", "DailyPuzzleDayStar_2026_03_04",
             "DailyPuzzleDayCount_2026_03_04", "DailyPuzzleDayData_2026_03_04"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
}

TEST_F(Calendar, OnlyPastUnplayedDaysNeedAVideo)
{
    Pass(2026, 3, 1);
    engine::PlayerPrefs::SetString("DailyPuzzleDayData_2026_03_03", Board(2, 10).ToJsonText());
    const DateTime now(2026, 3, 10, 12, 0, 0);
    // Day 1 is passed, day 3 has a board in progress and day 10 is today, so none of them asks for
    // a video. Days 2 and 9 lie in the past with neither a pass nor a board.
    const std::pair<int, bool> cases[] = {{1, false}, {2, true}, {3, false}, {10, false}, {9, true}};
    for (const auto& [d, video] : cases)
        EXPECT_EQ(DailyPuzzleDayData(DateTime(2026, 3, d)).CheckNeedVideo(now), video) << d;
}

TEST_F(Calendar, TheWindowIsTwelveMonthsEndingNowAcrossAYearEnd)
{
    // January as the current month forces the window to reach back into the previous year.
    SetLocalNow(DateTime(2026, 1, 20, 8, 0, 0));
    DailyPuzzleMonthData::Init();
    EXPECT_EQ(Window(), (std::vector<std::string>{"2025-2", "2025-3", "2025-4", "2025-5", "2025-6", "2025-7",
                            "2025-8", "2025-9", "2025-10", "2025-11", "2025-12", "2026-1"}));
    const auto& window = *DailyPuzzleMonthData::AllMonthList();
    EXPECT_EQ(window[0]->m_DayDataList.size(), 28u);
    EXPECT_EQ(window[11]->m_DayDataList.size(), 31u);
    // The day list is zero-based, so index 19 holds the 20th.
    EXPECT_EQ(window[11]->m_DayDataList[19]->Date(), DateTime(2026, 1, 20));
    // The start index counts weekdays from Sunday as 0, which makes Thursday 4.
    EXPECT_EQ(window[11]->GetStartIndex(), 4) << "2026-01-01 is a Thursday";
    EXPECT_EQ(Stored("DailyPuzzleLastMonth"), "01/20/2026 00:00:00");

    int index = 0;
    EXPECT_EQ(DailyPuzzleMonthData::GetMonthData(DateTime(2025, 12, 31), index)->m_Month, 12);
    // Index 0 is February 2025, so December 2025 is at 10.
    EXPECT_EQ(index, 10);
    // A month outside the window is still returned, but with index -1 and without being added to
    // the window.
    const auto outside = DailyPuzzleMonthData::GetMonthData(DateTime(2024, 12, 5), index);
    EXPECT_EQ(index, -1) << "13 months ago";
    EXPECT_EQ(outside->m_Year, 2024);
    EXPECT_EQ(DailyPuzzleMonthData::AllMonthList()->size(), 12u);
}

TEST_F(Calendar, MonthsLeavingTheWindowAreRolledIntoTheTotalsOnce)
{
    struct Case {
        const char* name;
        bool restart; // rolled by a new start (Init) or by the running daily tab (UpdateData)
    };
    for (const Case c : {Case{"restart", true}, Case{"running", false}}) {
        SCOPED_TRACE(c.name);
        // The store and the static window are cleared together; a window kept from the previous
        // case would still hold its days.
        engine::PlayerPrefs::DeleteAll();
        DailyPuzzleMonthData::Reset();
        SetLocalNow(DateTime(2025, 11, 15, 10, 0, 0));
        // This call also stores 15 November 2025 as the roll date, the point from which the later
        // move is measured.
        DailyPuzzleMonthData::Init(); // window December 2024 to November 2025
        PassMonth(2024, 12, 2);       // 62 stars, fully passed
        Pass(2025, 1, 5, 3);          // partly passed
        PassMonth(2025, 2, 1);        // 28 stars, fully passed
        PassMonth(2025, 3, 1);        // stays in the window
        engine::PlayerPrefs::SetString("DailyPuzzleMonthReward_2024_12", "1");
        DailyPuzzleMonthData::Init(); // the window of that day reads the days passed above
        // The argument true adds the stored totals to the window's stars; false counts the window
        // alone.
        const int before = DailyPuzzleMonthData::GetDailyPuzzleStarNum(true);
        EXPECT_EQ(before, 62 + 3 + 28 + 31);

        SetLocalNow(DateTime(2026, 2, 3, 9, 0, 0)); // three months later, in the next year
        if (c.restart) {
            // Reset forgets the window, so this branch has only the stored keys to work from,
            // while the other moves a window already in memory.
            DailyPuzzleMonthData::Reset();
            DailyPuzzleMonthData::Init();
        } else {
            DailyPuzzleMonthData::UpdateData();
        }
        EXPECT_EQ(Window().front(), "2025-3");
        EXPECT_EQ(Window().back(), "2026-2");
        EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 62 + 3 + 28);
        // December and February were fully passed. January had a single passed day, so it adds
        // stars but no month.
        EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), 2);
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(false), 31);
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), before);
        // The two rolled months plus March 2025, which is still in the window.
        EXPECT_EQ(DailyPuzzleMonthData::GetPassMonthNum(true), 3);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayPass_2024_12_01"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayStar_2025_01_05"));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleMonthReward_2024_12"));
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("DailyPuzzleDayPass_2025_03_01"));
        EXPECT_EQ(Stored("DailyPuzzleLastMonth"), "02/03/2026 00:00:00");

        // Nothing is rolled twice: a later day of the same month, a restart, another tab opening.
        SetLocalNow(DateTime(2026, 2, 20, 9, 0, 0));
        DailyPuzzleMonthData::UpdateData();
        DailyPuzzleMonthData::Reset();
        DailyPuzzleMonthData::Init();
        EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 62 + 3 + 28);
        EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), 2);
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), before);
    }
}

TEST_F(Calendar, ARepairWhileMonthsRollOutOnANewDayCountsThemOnce)
{
    // The tasks must belong to an earlier day, or the repair below would find them current and not
    // regenerate them.
    SetLocalNow(DateTime(2025, 11, 15, 10, 0, 0));
    MakeStore(); // tasks of 15 November; the window December 2024 to November 2025
    // A passed day stored without stars in the oldest month: building it feeds the Star task, and on a new day
    // that regenerates the tasks, which count the stars while the months are still rolling out.
    engine::PlayerPrefs::SetString("DailyPuzzleDayPass_2024_12_01", "1");
    Pass(2025, 1, 10, 2);

    SetLocalNow(DateTime(2026, 2, 3, 9, 0, 0));
    DailyPuzzleMonthData::Reset();
    DailyPuzzleMonthData::Init(); // the start-up screen's call, before the store's first frame of the day
    // The repair sets 3 stars for 1 December, and 10 January brings its stored 2.
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 3 + 2);
    EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth", 0), 0);
    EXPECT_EQ(Window().front(), "2025-3");
    EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 5);
    // This confirms that the nested recount took place; without it the totals above would prove
    // nothing about it.
    EXPECT_EQ(StoredInt("TaskDate"), DateTime(2026, 2, 3).DayOfYear()) << "the tasks did roll over meanwhile";
}

TEST_F(Calendar, WithTheRollDateAbsentMonthsStillRollBehindUtc)
{
    // Five hours behind UTC, in the evening: the UTC date is already tomorrow.
    for (int offset : {-5, 0, 9}) {
        SCOPED_TRACE(offset);
        engine::PlayerPrefs::DeleteAll();
        DailyPuzzleMonthData::Reset();
        // At offset -5 this is 02:00 UTC on 1 May. A roll date taken from UTC would already lie in
        // the new month, and May 2024 would leave the window without being counted.
        SetLocalNow(DateTime(2025, 4, 30, 21, 0, 0), offset);
        PassMonth(2024, 5, 1); // the window's oldest month
        DailyPuzzleMonthData::Init();
        EXPECT_EQ(Stored("DailyPuzzleLastMonth"), "04/30/2025 00:00:00") << "the first start stores today";
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 31);

        // At offset 9 the UTC date is still 30 April, so the local date has to decide here too.
        SetLocalNow(DateTime(2025, 5, 1, 7, 0, 0), offset);
        DailyPuzzleMonthData::UpdateData();
        EXPECT_EQ(Window().front(), "2024-6");
        EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 31);
        EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), 1);
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 31) << "no star vanishes";
    }
}

TEST_F(Calendar, AnUnreadableRollDateCountsFromToday)
{
    engine::PlayerPrefs::SetString("DailyPuzzleLastMonth", "soon");
    engine::LogCapture log;
    // An unreadable date is replaced by today's, and no month is rolled on the strength of it.
    DailyPuzzleMonthData::Init();
    EXPECT_TRUE(log.Contains("DailyPuzzleLastMonth: expected a date"));
    EXPECT_EQ(Stored("DailyPuzzleLastMonth"), "03/10/2026 00:00:00");
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar", 0), 0);
}

TEST_F(Calendar, AClockSetAheadOnceNeverRollsOutAMonthStillInTheWindow)
{
    DailyPuzzleMonthData::Init(); // 10 March 2026
    Pass(2026, 3, 2, 3);
    // One start with the device clock 13 months ahead rolls March 2026 out, as that clock reads.
    SetLocalNow(DateTime(2027, 4, 10, 12, 0, 0));
    DailyPuzzleMonthData::Reset();
    // The window now runs from May 2026 to April 2027, so March 2026 is rolled and its day keys
    // are deleted.
    DailyPuzzleMonthData::Init();
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 3);

    // Back to the real date: the stored roll date lies ahead and counts as today.
    SetLocalNow(DateTime(2026, 3, 12, 12, 0, 0));
    DailyPuzzleMonthData::Reset();
    // The pass is written before Init so that the rebuilt window reads it. March 2026 now holds
    // new stars beside the 3 already in the totals.
    Pass(2026, 3, 12, 2);
    {
        engine::LogCapture log;
        DailyPuzzleMonthData::Init();
        EXPECT_TRUE(log.Contains("DailyPuzzleLastMonth: 04/10/2027 00:00:00 is later than today"));
    }
    EXPECT_EQ(Stored("DailyPuzzleLastMonth"), "03/12/2026 00:00:00");
    EXPECT_EQ(Window().back(), "2026-3");
    EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 3 + 2);

    // The months since then leave the window one by one, each rolled once, March 2026 included.
    for (const DateTime& now : {DateTime(2027, 3, 2, 9, 0, 0), DateTime(2027, 4, 2, 9, 0, 0),
             DateTime(2027, 4, 20, 9, 0, 0), DateTime(2027, 5, 3, 9, 0, 0)}) {
        // On 2 March 2027 the window starts at April 2026, so March 2026 leaves a second time, now
        // with only the 2 new stars. The later dates must add nothing.
        SetLocalNow(now);
        DailyPuzzleMonthData::UpdateData();
        EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 5) << "no star vanishes or counts twice";
    }
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayStar_2026_03_12")) << "rolled when it left the window";
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 5);
    EXPECT_EQ(Window().front(), "2026-6");
}

TEST_F(Calendar, ARollFromAnAncientDateBuildsOnlyTheMonthsThatHoldData)
{
    PassMonth(2024, 5, 1); // 31 stars, fully passed
    Pass(2025, 1, 5, 2);
    // A month with nothing but a reward key counts as holding data too, and its key has to be
    // cleaned up.
    engine::PlayerPrefs::SetString("DailyPuzzleMonthReward_2023_11", "1");
    Pass(2026, 2, 14, 3); // stays in the window
    engine::PlayerPrefs::SetString("DailyPuzzleLastMonth", "01/15/0002 00:00:00");
    // The counter keeps running across tests, so only the difference to this reading is
    // meaningful.
    const uint64_t built = DailyPuzzleMonthData::BuiltMonthCount();
    DailyPuzzleMonthData::Init(); // some 24,000 months after the stored date
    // The three extra months are November 2023, May 2024 and January 2025. Building each month
    // since the stored date would run into the thousands.
    EXPECT_LE(DailyPuzzleMonthData::BuiltMonthCount() - built, 12u + 3u) << "the window and the months with data";
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 31 + 2);
    EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayPass_2024_05_31"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayStar_2025_01_05"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleMonthReward_2023_11"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("DailyPuzzleDayStar_2026_02_14"));
    EXPECT_EQ(Window().front(), "2025-4");
    EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 31 + 2 + 3);
}

TEST_F(Calendar, AClockJumpWhileRunningBuildsOnlyTheMonthsThatHoldData)
{
    DailyPuzzleMonthData::Init(); // the window April 2025 to March 2026
    PassMonth(2025, 4, 1);        // 30 stars, fully passed
    Pass(2026, 2, 14, 3);
    // The second call lets the window pick up the days written after the first one.
    DailyPuzzleMonthData::Init();
    const uint64_t built = DailyPuzzleMonthData::BuiltMonthCount();

    SetLocalNow(DateTime(9000, 6, 1, 12, 0, 0));
    DailyPuzzleMonthData::UpdateData();
    EXPECT_EQ(Window().front(), "8999-7");
    EXPECT_EQ(Window().back(), "9000-6");
    // April 2025 gives 30 stars and 14 February 3. Both months were in the old window, which the
    // jump leaves behind completely.
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), 33);
    EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), 1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("DailyPuzzleDayStar_2026_02_14"));

    // And back: the window follows the clock, nothing more is rolled.
    SetLocalNow(DateTime(2026, 3, 10, 12, 0, 0));
    DailyPuzzleMonthData::UpdateData();
    EXPECT_EQ(Window().front(), "2025-4");
    EXPECT_EQ(Window().back(), "2026-3");
    EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), 33);
    // The limit is one window of twelve for the jump and one for the way back, with none for the
    // months in between.
    EXPECT_LE(DailyPuzzleMonthData::BuiltMonthCount() - built, 24u);
}

TEST_F(Calendar, RunningTotalsAtTheIntegerLimitStayThere)
{
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    // April brings 30 stars and May 31, so both exceed the room of 10 left in the stored star
    // total.
    PassMonth(2025, 4, 1);
    PassMonth(2025, 5, 1); // stays in the window
    DailyPuzzleMonthData::Init();
    engine::PlayerPrefs::SetInt("DailyPuzzleOutStar", kMax - 10);
    engine::PlayerPrefs::SetInt("DailyPuzzleOutPassMonth", kMax);
    EXPECT_EQ(DailyPuzzleMonthData::GetPassMonthNum(true), kMax);
    // The sum is held at the limit when it is read, before anything is rolled; a plain int
    // addition would overflow.
    EXPECT_EQ(DailyPuzzleMonthData::GetDailyPuzzleStarNum(true), kMax);

    SetLocalNow(DateTime(2026, 4, 2, 12, 0, 0)); // April 2025 leaves the window
    DailyPuzzleMonthData::UpdateData();
    // April's 30 stars are added to kMax - 10, and the stored value stops at the limit as well.
    EXPECT_EQ(StoredInt("DailyPuzzleOutStar"), kMax);
    EXPECT_EQ(StoredInt("DailyPuzzleOutPassMonth"), kMax);
    EXPECT_EQ(DailyPuzzleMonthData::GetPassMonthNum(true), kMax);
}

TEST_F(Calendar, AFinishedBoardBooksItsStarsOverACorruptStarCount)
{
    MakeStore();
    engine::PlayerPrefs::SetInt("TaskIndex", 1); // the Star task
    engine::PlayerPrefs::SetInt("TaskDate", 0);
    m_Data->UpdateTask(TaskType::DailyPuzzle);
    // The gain is the new stars minus the old ones. Subtracting this value from 3 would not fit an
    // int, so a negative count has to be taken as 0 first.
    engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_2026_03_09", std::numeric_limits<int32_t>::min());
    DailyPuzzleDayData day(DateTime(2026, 3, 9));
    day.SaveHistory(Board(0, 6000), false);
    EXPECT_TRUE(day.IsPass());
    EXPECT_EQ(day.StarNum(), 3);
    EXPECT_EQ(StoredInt("DailyPuzzleDayStar_2026_03_09"), 3);
    EXPECT_EQ(m_Data->GetTask(TaskType::Star)->progress, 3) << "a count below zero is no stars, not a huge gain";
}

TEST_F(Calendar, TheDayToOffer)
{
    // Today is 2026-03-10. Days 8 to 10 passed; day 5 not.
    for (int d : {1, 2, 3, 4, 6, 7, 8, 9, 10})
        Pass(2026, 3, d);
    DailyPuzzleMonthData month(2026, 3);
    const DateTime today(2026, 3, 10, 12, 0, 0);
    // Day 5 is offered whether the chosen day lies before it, after it or on it. Day 12 is
    // unplayed as well, but it is still in the future.
    const std::pair<int, int> cases[] = {{8, 5}, {5, 5}, {2, 5}, {12, 5}, {1, 5}};
    for (const auto& [chosen, offered] : cases)
        EXPECT_EQ(month.GetUnPassDayData(chosen, today)->Date().Day(), offered) << chosen;
    Pass(2026, 3, 5);
    // The month read its days when it was built, so the new pass needs a fresh object.
    DailyPuzzleMonthData full(2026, 3);
    EXPECT_EQ(full.GetUnPassDayData(8, today)->Date().Day(), 8) << "nothing to offer: the chosen day";
    Pass(2026, 2, 1);
    DailyPuzzleMonthData february(2026, 2);
    // With day 1 passed, the open day next to it is offered, not the latest one of the month.
    EXPECT_EQ(february.GetUnPassDayData(1, today)->Date().Day(), 2);
}

TEST_F(Calendar, SevenPassedDaysAcrossAMonthEndMakeAWeek)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> passed; // (month, day) in 2025-2026
        bool week;
    };
    // Seven consecutive days are required. The gap case also has seven passed days, but its
    // longest run is the four from 14 to 17 February.
    const Case cases[] = {
        {"five at January's end and two in February", {{1, 27}, {1, 28}, {1, 29}, {1, 30}, {1, 31}, {2, 1}, {2, 2}},
            true},
        {"six across the end", {{1, 27}, {1, 28}, {1, 29}, {1, 30}, {1, 31}, {2, 1}}, false},
        {"seven inside a month", {{2, 10}, {2, 11}, {2, 12}, {2, 13}, {2, 14}, {2, 15}, {2, 16}}, true},
        {"a gap breaks the run", {{2, 10}, {2, 11}, {2, 12}, {2, 14}, {2, 15}, {2, 16}, {2, 17}}, false},
        {"across a year end", {{12, 29}, {12, 30}, {12, 31}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        DailyPuzzleMonthData::Reset();
        // The table leaves out the year: December belongs to 2025 and the other months to 2026,
        // all within the window.
        for (const auto& [month, day] : c.passed)
            Pass(month == 12 ? 2025 : 2026, month, day);
        // Init is not called after Reset, so the check has to load the days by itself.
        EXPECT_EQ(DailyPuzzleMonthData::CheckIsPassOneWeek(), c.week);
    }
}

TEST_F(Calendar, AMonthIsCompleteWhenEveryDayIsPassed)
{
    PassMonth(2026, 2);
    // The loop stops at 30, so January lacks only its last day.
    for (int d = 1; d < 31; ++d)
        Pass(2026, 1, d);
    // The day of the argument does not matter; any date stands for its month.
    EXPECT_TRUE(DailyPuzzleMonthData::CheckMonthComplete(DateTime(2026, 2, 14)));
    EXPECT_FALSE(DailyPuzzleMonthData::CheckMonthComplete(DateTime(2026, 1, 14)));
    EXPECT_EQ(DailyPuzzleMonthData::GetPassMonthNum(false), 1);

    int index = 0;
    const auto month = DailyPuzzleMonthData::GetMonthData(DateTime(2026, 2, 1), index);
    EXPECT_FALSE(month->m_IsRewarded);
    month->SetRewarded();
    // The month in a reward key is not zero-padded, unlike the one in the day keys.
    EXPECT_EQ(Stored("DailyPuzzleMonthReward_2026_2"), "1");
    // A newly built month reads the stored reward, so the flag outlives the object that set it.
    EXPECT_TRUE(game::DailyPuzzleMonthData(2026, 2).m_IsRewarded);
}

TEST_F(Calendar, TheDailyTabIsReadyAfterAWholeDay)
{
    // Midnight of 9 March is ready while noon of the same day is not, so the time of day counts
    // and not just the date.
    const std::pair<const char*, bool> cases[] = {
        {"03/10/2026 00:00:00", false}, {"03/09/2026 00:00:00", true}, {"03/09/2026 12:00:00", false},
        {"01/01/2026 00:00:00", true},
    };
    // A player who never opened the tab gets its red point, and the day before today is stored for it.
    EXPECT_TRUE(game::DataManager::IsDailyPuzzleReady()) << "never opened";
    EXPECT_EQ(engine::PlayerPrefs::GetString("DailyPuzzleLastClickDate", ""), "03/09/2026 00:00:00");
    for (const auto& [stored, ready] : cases) {
        engine::PlayerPrefs::SetString("DailyPuzzleLastClickDate", stored);
        EXPECT_EQ(game::DataManager::IsDailyPuzzleReady(), ready) << stored;
    }
}

} // namespace
