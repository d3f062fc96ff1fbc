/*
 * Checks the static helpers of game::Util by feeding them fixed inputs and comparing the results.
 * The day difference and the order identifier depend on engine::Clock, so their tests pin the
 * clock and hand it back with UseSystem afterwards. The random pick is seeded first for the same
 * reason: a run has to be repeatable. A LogCapture is created ahead of a call that is expected to
 * fail, because it has to exist before the message is written.
 */
#include "game/core/Util.h"

#include "engine/app/Clock.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Util;

TEST(Util, Md5DigestsMatchTheReferenceVectors)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Util::md5(c.text), c.digest);
        // md5byte takes raw bytes, so the text is copied into a vector without its terminating
        // zero; both routes must give the same digest.
        const std::string text = c.text;
        EXPECT_EQ(Util::md5byte(std::vector<uint8_t>(text.begin(), text.end())), c.digest);
    }
    // The short form is the middle of the full digest in upper case: characters 8 to 23 of
    // 900150983cd24fb0d6963f7d28e17f72.
    EXPECT_EQ(Util::Get16Md5Str("abc"), "3CD24FB0D6963F7D");
    engine::LogCapture log;
    EXPECT_EQ(Util::md5file("/no/such/file"), "");
    EXPECT_TRUE(log.Contains("md5file() fail, error:"));
}

TEST(Util, NumberTextsInThousandsAndMillions)
{
    struct Case {
        int64_t number;
        const char* text;
    };
    // Further decimals are cut, not rounded: 1550 gives 1.5k, and 999999 stays 999.9k instead of
    // turning into 1000k. A zero decimal is dropped, as in 1k.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1k"}, {1550, "1.5k"}, {999999, "999.9k"},
        {1000000, "1m"}, {2350000, "2.3m"}, {-5, "-5"}};
    for (const Case& c : cases)
        EXPECT_EQ(Util::GetNumKMStr(c.number), c.text) << c.number;
}

TEST(Util, MonthAndWeekNames)
{
    // Keys are matched as text, so "01" finds nothing although "1" does. Months count from 1,
    // weekdays from 0 for Sunday.
    EXPECT_EQ(Util::getMonthString("1"), "JAN");
    EXPECT_EQ(Util::getMonthString("9"), "SEPT");
    EXPECT_EQ(Util::getMonthString("12"), "DEC");
    EXPECT_EQ(Util::getMonthString("13"), "");
    EXPECT_EQ(Util::getMonthString("01"), "");
    EXPECT_EQ(Util::getWeekName("0"), "SUN");
    EXPECT_EQ(Util::getWeekName("6"), "SAT");
    EXPECT_EQ(Util::getWeekName("7"), "");
}

TEST(Util, UrlParameters)
{
    // "bad" has no equals sign and "d=e=f" has two, so both are left out; of the two b entries the
    // first one wins.
    const auto parameters = Util::GetUrlParameters("https://host/p?b=1&c=two&bad&d=e=f&b=9");
    EXPECT_EQ(parameters, (std::map<std::string, std::string>{{"b", "1"}, {"c", "two"}}));
    EXPECT_TRUE(Util::GetUrlParameters("https://host/p").empty());
    // A second question mark voids the whole address, so not even b=1 comes back.
    EXPECT_TRUE(Util::GetUrlParameters("a?b=1?c=2").empty());
}

TEST(Util, DayDifferences)
{
    engine::Clock::Set(engine::DateTime(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
    // Three days and one hour lie between the two readings; the odd hour adds nothing.
    EXPECT_EQ(Util::GetDifferenceDay("03/07/2026 11:00:00"), 3);
    engine::LogCapture log;
    EXPECT_EQ(Util::GetDifferenceDay("soon"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    engine::Clock::UseSystem();
    EXPECT_EQ(Util::GetDifferenceDay(engine::DateTime(2026, 1, 1), engine::DateTime(2025, 12, 25)), 7);
}

TEST(Util, DiagonalOrderReadsRowsOfColumns)
{
    // At width 3 the rows are 0 1 2 and 3 4 5. Each diagonal is read from its upper right end
    // downwards: 0, then 1 3, then 2 4, then 5.
    EXPECT_EQ(Util::FindDiagonalOrder(std::vector<int>{0, 1, 2, 3, 4, 5}, 3), (std::vector<int>{0, 1, 3, 2, 4, 5}));
    EXPECT_EQ(Util::FindDiagonalOrder(std::vector<int>{0, 1, 2, 3, 4}, 2), (std::vector<int>{0, 1, 2, 3, 4}));
    // The short last row holds only 6, which ends the diagonal 2 4 6 before the final 5.
    EXPECT_EQ(Util::FindDiagonalOrder(std::vector<int>{0, 1, 2, 3, 4, 5, 6}, 3),
        (std::vector<int>{0, 1, 3, 2, 4, 6, 5}));
    // A width of zero forms no rows, and the input comes back in its own order.
    EXPECT_EQ(Util::FindDiagonalOrder(std::vector<int>{2, 1}, 0), (std::vector<int>{2, 1}));
}

TEST(Util, RandomListPicksDistinctPlaces)
{
    engine::Random::Seed(3);
    // The values differ from each other, so the size of the set below proves that no place was
    // drawn twice.
    const std::vector<int> all{10, 11, 12, 13, 14, 15};
    const std::vector<int> picked = Util::GetRandomList(all, 4);
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 4u);
    for (int v : picked)
        EXPECT_NE(std::find(all.begin(), all.end(), v), all.end());
    // Asking for more than the six entries returns the list unshuffled.
    EXPECT_EQ(Util::GetRandomList(all, 7), all);
}

TEST(Util, TextureCompressSamplesBilinearly)
{
    const std::vector<uint8_t> quad{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const auto small = Util::TextureCompress(engine::Texture(2, 2, quad), 0.5f);
    ASSERT_EQ(small->Width(), 1);
    ASSERT_EQ(small->Height(), 1);
    const std::vector<uint8_t>& mixed = small->Pixels();
    // Each colour channel is 255 in two of the four pixels, so the mean is 127.5 and the tolerance
    // admits rounding either way.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(mixed[channel], 128, 1) << "the four pixels' mean";
    EXPECT_EQ(mixed[3], 255);

    const std::vector<uint8_t> grey(4 * 4 * 4, 90);
    const auto half = Util::TextureCompress(engine::Texture(4, 4, grey), 0.5f);
    EXPECT_EQ(half->Width(), 2);
    EXPECT_EQ(half->Pixels(), std::vector<uint8_t>(2 * 2 * 4, 90));
}

TEST(Util, PlainRecordsRoundTripAsBytes)
{
    struct Point {
        int x;
        float y;
    };
    const auto bytes = Util::Serialize(Point{3, 1.5f});
    const auto back = Util::Deserialize<Point>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 3);
    EXPECT_EQ(back->y, 1.5f);
    engine::LogCapture log;
    // Three bytes cannot fill a Point, so the result is empty instead of a half-filled record.
    EXPECT_FALSE(Util::Deserialize<Point>({1, 2, 3}));
}

TEST(Util, OrderIdentifierShape)
{
    // This instant is 1767225600 seconds after the Unix epoch, the number looked for in the middle
    // of the identifier.
    engine::Clock::Set(engine::DateTime(2026, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc));
    engine::LogCapture log;
    const std::string id = Util::GetDiffOrderID();
    engine::Clock::UseSystem();
    EXPECT_EQ(id.rfind("MAH-", 0), 0u);
    EXPECT_NE(id.find("-1767225600-"), std::string::npos) << id;
    EXPECT_EQ(id.size() - id.rfind('-') - 1, 6u);
}

} // namespace
