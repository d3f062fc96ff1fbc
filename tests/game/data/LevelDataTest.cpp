/*
 * Checks the level side of the data store: which file a level id leads to, how level files and
 * titles are read, and the rules for chapter labels, special tile counts, mode unlocks and daily
 * stars. Most lookups are static functions of DataManager, so the tests write files or preferences
 * and call them without creating a store; the title list is the exception, as it belongs to a
 * store object. Level files go into the fixture's private resource folder and must be written
 * before the lookup that reads them.
 */
#include "DataFixture.h"

#include "engine/core/Log.h"
#include "game/data/DailyPuzzleDayData.h"

#include <gtest/gtest.h>

namespace {

using datatest::DataFixture;
using engine::LogCapture;
using game::DataManager;
using game::GameMode;

class LevelData : public DataFixture {};

TEST_F(LevelData, LevelIdsMapToFileNumbersAndFolders)
{
    // Each file carries its own number as id, so the record read names the file it came from.
    for (int n : {0, 57, 400, 1999})
        WriteLevel("Levels/Relax/level_" + std::to_string(n), n);
    // The Hero ids are shifted by 10000 so that a Hero lookup that wrongly read the Relax file of
    // the same number would show up.
    for (int n : {400, 401})
        WriteLevel("Levels/Hero/level_" + std::to_string(n), 10000 + n);

    struct Case {
        int levelId;
        GameMode mode;
        int fileId;
    };
    // Ids below 2000 are file numbers. From 2000 on they cycle through the 1600 files 400 to 1999:
    // 3599 gives 400 + 1599 = 1999, and 3600 starts again at 400. Hero follows the same cycle in
    // its own folder.
    const Case cases[] = {
        {0, GameMode::Relax, 0},
        {57, GameMode::Combo, 57}, // Combo shares the Relax files
        {1999, GameMode::Relax, 1999},
        {2000, GameMode::Relax, 400},
        {3599, GameMode::Combo, 1999},
        {3600, GameMode::Relax, 400},
        {5200, GameMode::Relax, 400},
        {2000, GameMode::Hero, 10400},
        {3600, GameMode::Hero, 10400},
        {3601, GameMode::Hero, 10401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelId);
        const auto level = DataManager::GetLevel(c.levelId, c.mode);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->id, c.fileId);
        EXPECT_EQ(level->cardList.size(), 4u);
    }
}

TEST_F(LevelData, DailyFilesByDayOfYearWithFallback)
{
    WriteLevel("Levels/Daily/level_0", 900);
    WriteLevel("Levels/Daily/level_1", 901);
    WriteLevel("Levels/Daily/level_366", 966);
    WriteLevel("Levels/Daily/level_370", 970);
    // Days 1, 366 and 370 have files of their own. Days 371 and 1000 have none and get level_0,
    // whose id is 900.
    const std::pair<int, int> cases[] = {{1, 901}, {366, 966}, {370, 970}, {371, 900}, {1000, 900}};
    for (const auto& [day, id] : cases) {
        SCOPED_TRACE(day);
        const auto level = DataManager::GetDailyLevel(day);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->id, id);
    }
}

TEST_F(LevelData, PositionsReadAsExactDecimals)
{
    // Positions may be fractional or negative, and a key the record does not know, such as
    // "extra", is ignored.
    WriteFile("Levels/Relax/level_5.json",
        R"({"id":5,"limit":90,"groupCount":2,"cardList":[[3.5,-2,0],[2.0,0.1,1]],"extra":true})");
    const auto level = DataManager::GetLevel(5, GameMode::Relax);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->limit, 90);
    EXPECT_EQ(level->groupCount, 2);
    ASSERT_EQ(level->cardList.size(), 2u);
    // 0.1 has no exact binary form, so the expected values are built from whole numbers: 35 with
    // one decimal place is 3.5. A stored 2.0 equals the plain number 2.
    EXPECT_EQ(level->cardList[0][0], engine::Decimal::FromScaled(35, 1));
    EXPECT_EQ(level->cardList[1][1], engine::Decimal::FromScaled(1, 1));
    EXPECT_EQ(level->cardList[1][0], engine::Decimal(2));
}

TEST_F(LevelData, MissingOrBrokenFilesGiveNoLevelAndALogLine)
{
    // A card needs three numbers. This one has two, and that makes the whole level fail, not just
    // the card.
    WriteFile("Levels/Relax/level_8.json", R"({"id":8,"cardList":[[1,2]]})");
    WriteFile("Levels/Hero/level_9.json", "{not json");
    LogCapture log;
    EXPECT_FALSE(DataManager::GetLevel(7, GameMode::Relax));
    EXPECT_FALSE(DataManager::GetLevel(8, GameMode::Relax));
    EXPECT_FALSE(DataManager::GetLevel(9, GameMode::Hero));
    // There is no level_0 in the daily folder here, so the fallback fails as well.
    EXPECT_FALSE(DataManager::GetDailyLevel(12));
    EXPECT_TRUE(log.Contains("Levels/Relax/level_8"));
    EXPECT_TRUE(log.Contains("Levels/Hero/level_9"));
    // Four lookups failed, so at least four lines are expected. Errors and warnings are added
    // together, which leaves the level of each line open.
    EXPECT_GE(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 4u);
}

TEST(LevelTables, ChapterLabels)
{
    // A chapter has 50 levels and both numbers are shown from 1. For id 57, 57 / 50 = 1 gives
    // chapter 2 and the remainder 7 gives level 8. Ids 49 and 50 sit on either side of a chapter's
    // end.
    const std::tuple<int, bool, const char*> cases[] = {
        {0, true, "1 - 1"}, {0, false, "1-1"}, {57, false, "2-8"}, {49, true, "1 - 50"}, {50, false, "2-1"},
        {1999, true, "40 - 50"},
    };
    for (const auto& [id, space, text] : cases)
        EXPECT_EQ(DataManager::GetLevelText(id, space), text) << id;
}

TEST(LevelTables, LuckyAndFaceDownCounts)
{
    struct Case {
        int level;
        GameMode mode;
        int lucky;
        int faceDown;
    };
    // The mode matters as well as the level: 27 has two lucky tiles in Relax but ten face-down
    // tiles in Daily, and 5 has neither in Relax but ten face-down in Daily. No row has both kinds
    // at once.
    const Case cases[] = {
        {2, GameMode::Relax, 2, 0},   {6, GameMode::Combo, 2, 0},  {8, GameMode::Hero, 2, 0},
        {16, GameMode::Relax, 2, 0},  {27, GameMode::Relax, 2, 0}, {3, GameMode::Relax, 3, 0},
        {12, GameMode::Relax, 3, 0},  {17, GameMode::Hero, 3, 0},  {21, GameMode::Relax, 3, 0},
        {25, GameMode::Hero, 0, 0},   {4, GameMode::Relax, 0, 10}, {5, GameMode::Relax, 0, 0},
        {9, GameMode::Combo, 0, 10},  {27, GameMode::Daily, 0, 10}, {5, GameMode::Daily, 0, 10},
        {24, GameMode::Relax, 0, 10}, {1, GameMode::Relax, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(DataManager::GetSpecialNum(c.level, c.mode), c.lucky);
        EXPECT_EQ(DataManager::GetTurnOverNum(c.level, c.mode), c.faceDown);
    }
    EXPECT_EQ(DataManager::LevelCount(), 2000);
    EXPECT_EQ(DataManager::GetChapterCount(), 40);
}

TEST_F(LevelData, ModesUnlockByTotalStars)
{
    // The total counts the three level modes and the calendar; stars of one mode are enough here.
    const std::pair<int, int> cases[] = {{0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {200, 2}};
    for (const auto& [stars, unlock] : cases) {
        SCOPED_TRACE(stars);
        std::string record;
        // Spreads the stars over levels at three each, with the rest on the last one: 29 becomes
        // nine levels with 3 and one with 2. For 0 the record stays empty.
        for (int id = 0, left = stars; left > 0; ++id, left -= 3)
            record += (id ? "|" : "") + std::to_string(id) + "-" + std::to_string(std::min(left, 3));
        engine::PlayerPrefs::SetString("LevelStarListHero", record);
        EXPECT_EQ(DataManager::GetAllStarCount(), stars);
        EXPECT_EQ(DataManager::GetUnlockLevel(), unlock);
    }
}

TEST_F(LevelData, TitleListReplacesTheOldOneAndKeepsItOnBadText)
{
    // The first frame is held back, so the list is still empty and holds only what LoadTitle puts
    // there.
    DataManager* data = MakeStore(false);
    EXPECT_TRUE(data->GetTitleList().empty());
    LogCapture log;
    data->LoadTitle(R"([{"id":0,"title":"Novice","star":0},{"id":1,"title":"Adept","star":30},)"
                    R"({"id":2,"title":"Master","star":90}])");
    ASSERT_EQ(data->GetTitleList().size(), 3u);
    EXPECT_EQ(data->GetTitleList()[1].title, "Adept");
    EXPECT_EQ(data->GetTitleList()[2].star, 90);
    EXPECT_TRUE(log.Contains("TitleList 3"));

    // The star value is text where a number is needed. The list is replaced as a whole or not at
    // all, so the three earlier titles stay, and the log names the field.
    data->LoadTitle(R"([{"id":0,"title":"Only","star":"many"}])");
    EXPECT_EQ(data->GetTitleList().size(), 3u) << "a list that does not read changes nothing";
    EXPECT_TRUE(log.Contains("field \"star\""));
}

TEST_F(LevelData, CalendarBooksTheSameStarsAsTheLevelRule)
{
    // Limit 60: thresholds at 1500 and 3000 ticks left; the threshold itself gives the lower count.
    const std::pair<int, int> cases[] = {{3001, 3}, {3000, 2}, {1501, 2}, {1500, 1}, {1, 1}, {0, 0}};
    int day = 1;
    for (const auto& [ticks, stars] : cases) {
        SCOPED_TRACE(ticks);
        // Every case gets its own date, so stars stored for one day cannot affect the next.
        game::DailyPuzzleDayData data(engine::DateTime(2026, 2, day++));
        game::LevelHistoryData board;
        board.gameLevel = game::GameLevel{};
        board.gameLevel->limit = 60;
        board.time = ticks;
        board.valueList = std::vector<int32_t>{};
        data.SaveHistory(board, false);
        EXPECT_EQ(data.StarNum(), stars);
        // A finished day counts as passed even with no time left and 0 stars.
        EXPECT_TRUE(data.IsPass());
    }
}

} // namespace
