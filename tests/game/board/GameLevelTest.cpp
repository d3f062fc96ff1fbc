/*
 * Checks the star rating of a level and its reading from and writing to JSON. Positions must
 * survive as exact decimals, and bad input must be refused with a message that names the faulty
 * field or entry.
 */
#include "game/data/GameLevel.h"

#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace {

using engine::Decimal;
using game::GameLevel;

TEST(GameLevel, StarsByTicksLeft)
{
    GameLevel level;
    // For this limit the steps lie at 60 * 50 = 3000 and 60 * 25 = 1500 ticks. A star needs more
    // than its step, so 3000 itself gives two and 0 gives none.
    level.limit = 60;
    const std::pair<float, int> cases[] = {{3001, 3}, {3000, 2}, {1501, 2}, {1500, 1}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& [ticks, stars] : cases)
        EXPECT_EQ(level.GetStarNum(ticks), stars) << ticks;
}

TEST(GameLevel, LevelFileReadsByFieldNameWithExactPositions)
{
    std::string error;
    const auto level = engine::JsonTo<GameLevel>(
        R"({"limit":90,"cardList":[[3.5,-2,0],[2.0,0.1,1]],"id":17,"author":"x","groupCount":2})", &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->id, 17);
    EXPECT_EQ(level->limit, 90);
    EXPECT_EQ(level->groupCount, 2);
    ASSERT_EQ(level->cardList.size(), 2u);
    EXPECT_EQ(level->cardList[0][0], Decimal::FromScaled(35, 1));
    EXPECT_EQ(level->cardList[1][0], Decimal(2));
    EXPECT_EQ(level->cardList[1][1], Decimal::FromScaled(1, 1));
    EXPECT_EQ(game::LayerOf(level->cardList[1]), 1);
    // Writing uses a fixed field order, drops the unknown author field and shortens 2.0 to 2.
    EXPECT_EQ(engine::DumpJson(engine::Json(*level)),
        R"({"id":17,"limit":90,"groupCount":2,"cardList":[[3.5,-2,0],[2,0.1,1]]})");

    // Missing fields are no error; they keep their defaults.
    const auto empty = engine::JsonTo<GameLevel>("{}", &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->id, 0);
    EXPECT_TRUE(empty->cardList.empty());

    const std::pair<const char*, const char*> bad[] = {
        {R"({"id":"7"})", "field \"id\""},
        {R"({"cardList":[[1,2]]})", "entry 0: expected a position [x, y, layer]"},
        {R"({"cardList":[[1,2,"a"]]})", "entry 0"},
        {R"([1,2])", "expected a level object"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::JsonTo<GameLevel>(text, &error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

} // namespace
