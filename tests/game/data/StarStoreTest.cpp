/*
 * Checks how stars and best times are kept as "level-value" entries joined by "|", with one
 * preference string per mode, and how sums are read back from them. The fixture makes Star the
 * rotating task, so one SaveStar call can be followed into the stored string, the progress of that
 * task and the feat of the mode. Later tests write the strings directly and read them through the
 * static DataManager functions, with attention to the integer limit and to entries that do not
 * parse.
 */
#include "DataFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using datatest::DataFixture;
using game::DataManager;
using game::FeatType;
using game::GameMode;
using game::TaskType;

class StarStore : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        MakeStore();
        // The rotating task of a fresh start with TaskIndex 1 and no stars is the Star task.
        engine::PlayerPrefs::SetInt("TaskIndex", 1);
        // Days of the year start at 1, so a stored 0 matches no day and the UpdateTask below has
        // to build a new set. The DailyPuzzle event only triggers this and leaves the Star task at
        // 0, which the exact counts in the tests rely on.
        engine::PlayerPrefs::SetInt("TaskDate", 0);
        m_Data->UpdateTask(TaskType::DailyPuzzle, 1);
        // A fatal failure in SetUp keeps gtest from running the test body, where StarTask() would
        // dereference an empty optional.
        ASSERT_TRUE(m_Data->GetTask(TaskType::Star));
    }

    // GetTask hands out a copy in an optional, so the count has to be fetched again after each
    // SaveStar.
    int StarTask() const { return m_Data->GetTask(TaskType::Star)->progress; }
    int Feat(FeatType type) { return m_Data->GetFeat(type)->progress; }
};

TEST_F(StarStore, FirstWinAddsTheEntryAtTheEndAndFeedsTaskAndFeat)
{
    engine::PlayerPrefs::SetString("LevelStarList", "0-3|1-2");
    // False means that level 7 had no record yet. Both stars are then new, so the Star task gains
    // the full 2.
    EXPECT_FALSE(m_Data->SaveStar(GameMode::Relax, 7, 2));
    EXPECT_EQ(Stored("LevelStarList"), "0-3|1-2|7-2");
    EXPECT_EQ(StarTask(), 2);
    EXPECT_EQ(Feat(FeatType::RelaxLevel), 1);
    EXPECT_TRUE(DataManager::IsOldLevel(GameMode::Relax, 7));
    EXPECT_FALSE(DataManager::IsOldLevel(GameMode::Combo, 7));
}

TEST_F(StarStore, ABetterResultReplacesInPlaceAndAWorseOneChangesNothing)
{
    engine::PlayerPrefs::SetString("LevelStarListCombo", "7-2|8-1");
    // True tells that the level already had a record, not that the result was better: the two
    // calls further down also return true. The task gains 3 - 2 = 1.
    EXPECT_TRUE(m_Data->SaveStar(GameMode::Combo, 7, 3));
    EXPECT_EQ(Stored("LevelStarListCombo"), "7-3|8-1");
    EXPECT_EQ(StarTask(), 1) << "only the gain";
    EXPECT_EQ(Feat(FeatType::ComboLevel), 0) << "not a first win";

    // 1 star is worse than the stored 3 for level 7 and equal to the stored 1 for level 8. Neither
    // may touch the string or the task.
    EXPECT_TRUE(m_Data->SaveStar(GameMode::Combo, 7, 1));
    EXPECT_TRUE(m_Data->SaveStar(GameMode::Combo, 8, 1));
    EXPECT_EQ(Stored("LevelStarListCombo"), "7-3|8-1");
    EXPECT_EQ(StarTask(), 1);
}

TEST_F(StarStore, EachModeKeepsItsOwnRecordsAndLevelFeat)
{
    struct Case {
        GameMode mode;
        const char* starKey;
        const char* timeKey;
        FeatType feat;
    };
    const Case cases[] = {
        {GameMode::Relax, "LevelStarList", "BestTimeLog", FeatType::RelaxLevel},
        {GameMode::Combo, "LevelStarListCombo", "BestComboTimeLog", FeatType::ComboLevel},
        {GameMode::Hero, "LevelStarListHero", "BestHeroTimeLog", FeatType::HeroLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starKey);
        // The feat is compared with its count just before the win, so each row stands without
        // assuming a start at 0.
        const int before = Feat(c.feat);
        m_Data->SaveStar(c.mode, 12, 1);
        // Despite its name, GetBestTime also records the time it is given, so the returned best
        // can be ignored here.
        DataManager::GetBestTime(c.mode, 12, 900);
        EXPECT_EQ(Stored(c.starKey), "12-1");
        EXPECT_EQ(Stored(c.timeKey), "12-900");
        EXPECT_EQ(Feat(c.feat), before + 1);
    }
    DataManager::GetBestTime(GameMode::Daily, 66, 700);
    EXPECT_EQ(Stored("BestDailyTimeLog"), "66-700");
    const int daily = Feat(FeatType::DailyLevel);
    m_Data->SaveStar(GameMode::Daily, 66, 3);
    EXPECT_EQ(Feat(FeatType::DailyLevel), daily) << "the daily feat counts months, not wins";
}

TEST_F(StarStore, BestTimeKeepsTheShortest)
{
    // The steps run in order on one stored string, so each expected record includes what the
    // earlier steps left there.
    struct Step {
        int level;
        int time;
        int best;
        const char* record;
    };
    const Step steps[] = {
        {3, 1200, 1200, "3-1200"},
        {3, 1500, 1200, "3-1200"},        // slower: the old best stays
        {3, 1200, 1200, "3-1200"},        // equal: also
        {5, 800, 800, "3-1200|5-800"},
        {3, 999, 999, "3-999|5-800"},     // faster: replaced in place
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        EXPECT_EQ(DataManager::GetBestTime(GameMode::Relax, s.level, s.time), s.best);
        EXPECT_EQ(Stored("BestTimeLog"), s.record);
    }
    const game::LevelValueDict times = DataManager::GetBestTimeDict(GameMode::Relax);
    ASSERT_EQ(times.Size(), 2u);
    EXPECT_EQ(*times.Find(3), 999);
}

TEST_F(StarStore, HighestLevelAndChapterSums)
{
    // Level 0 is a real level, so -1 stands for a mode without records.
    EXPECT_EQ(DataManager::GetMaxLevel(GameMode::Hero), -1);
    EXPECT_TRUE(DataManager::GetChapterStarDict(GameMode::Hero).empty());
    // A chapter spans 50 levels: 0, 49 and 12 fall into chapter 0 with 3 + 2 + 1 = 6 stars, 50
    // starts chapter 1, and 130 / 50 gives chapter 2. The entries are out of order because neither
    // the maximum nor the sums may depend on sorting.
    engine::PlayerPrefs::SetString("LevelStarListHero", "0-3|49-2|12-1|50-3|130-2");
    EXPECT_EQ(DataManager::GetMaxLevel(GameMode::Hero), 130);
    const std::map<int, int> chapters = DataManager::GetChapterStarDict(GameMode::Hero);
    EXPECT_EQ(chapters, (std::map<int, int>{{0, 6}, {1, 3}, {2, 2}}));
}

TEST_F(StarStore, TotalCountsTheModesAndTheCalendarWithRolledOutMonths)
{
    engine::PlayerPrefs::SetString("LevelStarList", "0-3|1-3");
    engine::PlayerPrefs::SetString("LevelStarListCombo", "0-2");
    engine::PlayerPrefs::SetString("LevelStarListHero", "4-1");
    engine::PlayerPrefs::SetString("LevelStarListDaily", "9-3"); // not part of the total
    engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_2026_03_02", 2);
    engine::PlayerPrefs::SetInt("DailyPuzzleOutStar", 5);
    game::DailyPuzzleMonthData::Reset();
    EXPECT_EQ(DataManager::GetAllStarCount(), 3 + 3 + 2 + 1 + 2 + 5);
}

TEST_F(StarStore, SumsOfLargeStoredValuesStopAtTheIntegerLimit)
{
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        const char* relax;
        const char* combo;
        std::vector<std::pair<const char*, int>> days; // stars of days of March 2026
        int outStar;
        int total;
    };
    // Each of the first five rows passes the limit in a different addition, so every partial sum
    // must stop at the limit rather than wrap. The last row lands on it exactly: 2147483640 + 3 +
    // 2 + 2 = 2147483647.
    const Case cases[] = {
        {"within one record", "0-2147483647|1-3", "", {}, 0, kMax},
        {"the records together", "0-2147483647", "0-3", {}, 0, kMax},
        {"within one month", "", "", {{"2026_03_01", kMax}, {"2026_03_02", kMax}}, 0, kMax},
        {"the calendar with the rolled-out stars", "", "", {{"2026_03_01", 2}}, kMax, kMax},
        {"the records with the calendar", "0-2147483647", "", {{"2026_03_01", 2}}, 5, kMax},
        {"below the limit, exact", "0-2147483640", "0-3", {{"2026_03_01", 2}}, 2, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, stars of an earlier row would still count in the next one.
        engine::PlayerPrefs::DeleteAll();
        game::DailyPuzzleMonthData::Reset();
        engine::PlayerPrefs::SetString("LevelStarList", c.relax);
        engine::PlayerPrefs::SetString("LevelStarListCombo", c.combo);
        for (const auto& [day, stars] : c.days)
            engine::PlayerPrefs::SetInt(std::string("DailyPuzzleDayStar_") + day, stars);
        engine::PlayerPrefs::SetInt("DailyPuzzleOutStar", c.outStar);
        EXPECT_EQ(DataManager::GetAllStarCount(), c.total);
    }

    // The limit holds for each chapter alone: level 49 adds to a chapter 0 that is already full,
    // while level 50 still counts its 2 in chapter 1.
    engine::PlayerPrefs::SetString("LevelStarListHero", "0-2147483647|49-1|50-2");
    EXPECT_EQ(DataManager::GetChapterStarDict(GameMode::Hero), (std::map<int, int>{{0, kMax}, {1, 2}}));
}

TEST_F(StarStore, AMalformedEntryIsLoggedAndLeftOut)
{
    engine::PlayerPrefs::SetString("LevelStarList", "0-3|x-2|4|5-1-1|6-2");
    // The capture has to exist before the read that logs the warnings.
    engine::LogCapture log;
    const game::LevelValueDict stars = DataManager::GetStarDict(GameMode::Relax);
    EXPECT_EQ(stars.Size(), 2u);
    EXPECT_EQ(*stars.Find(6), 2);
    EXPECT_TRUE(log.Contains("LevelStarList: expected \"id-value\", found \"x-2\""));
    // One warning for each bad entry: "x-2" has no numeric level, "4" has no value and "5-1-1" has
    // one part too many.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
    // Saving writes back the parsed entries plus the new one, so the malformed ones disappear from
    // the stored string as well.
    m_Data->SaveStar(GameMode::Relax, 9, 1);
    EXPECT_EQ(Stored("LevelStarList"), "0-3|6-2|9-1");
}

} // namespace
