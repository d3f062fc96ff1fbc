/*
 * Covers the integer grid vectors: reading and writing text, converting from floats, grid
 * arithmetic, and use as keys in hashed sets. Text that cannot be read yields (0, 0) and a logged
 * warning instead of an exception, so the parsing table checks both the value and the log.
 */
#include "game/core/IntVector2.h"
#include "game/core/IntVector3.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace {

using game::IntVector2;

TEST(IntVector2, ReadsItsTextForm)
{
    struct Case {
        const char* text;
        IntVector2 value;
        bool logged;
    };
    // Empty pieces are dropped, so "-1,,7" still holds two numbers, and a third number is ignored.
    // One or four numbers fail, and so does a piece holding only a space.
    const Case cases[] = {
        {"3,4", {3, 4}, false}, {"-1,,7", {-1, 7}, false}, {"1,2,3", {1, 2}, false}, {",5,6,", {5, 6}, false},
        {"3, 4", {3, 4}, false}, {" +2 ,-5 ", {2, -5}, false},
        {"9", {0, 0}, true}, {"1,2,3,4", {0, 0}, true}, {"a,b", {0, 0}, true}, {"1, ,2", {0, 0}, true},
        {"+-1,2", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so warnings do not add up across the table.
        engine::LogCapture log;
        EXPECT_EQ(IntVector2(std::string_view(c.text)), c.value);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.logged ? 1u : 0u);
    }
    EXPECT_EQ(IntVector2(std::string_view(IntVector2(-8, 12).ToSaveString())), IntVector2(-8, 12));
    EXPECT_EQ(IntVector2(-8, 12).ToString(), "(-8, 12)");
}

TEST(IntVector2, RoundsHalvesToEven)
{
    EXPECT_EQ(IntVector2(2.5f, -1.5f), IntVector2(2, -2));
    EXPECT_EQ(IntVector2(3.5f, 0.49f), IntVector2(4, 0));
    // NaN and values outside the int range all become the smallest int, even the positive 3e9. The
    // last line uses 2147483520, the largest float below 2^31, which still converts exactly.
    constexpr int kSmallest = std::numeric_limits<int>::min();
    EXPECT_EQ(IntVector2(std::numeric_limits<float>::quiet_NaN(), 3e9f), IntVector2(kSmallest, kSmallest));
    EXPECT_EQ(IntVector2(-3e9f, 2147483520.0f), IntVector2(kSmallest, 2147483520));
}

TEST(IntVector2, GridQuestions)
{
    const IntVector2 size(3, 2);
    // The flag decides whether the size itself counts as inside: (3, 2) passes only when it is
    // true.
    EXPECT_TRUE(size.CheckInRange({3, 2}, true));
    EXPECT_FALSE(size.CheckInRange({3, 2}, false));
    EXPECT_TRUE(size.CheckInRange({0, 1}, false));
    EXPECT_FALSE(size.CheckInRange({-1, 0}, true));
    // Here x picks the row and y the place in it: 2 * 10 + 5 = 25.
    EXPECT_EQ(IntVector2(2, 5).Index(10), 25);
    EXPECT_EQ(IntVector2(2, 5).GetChange(), IntVector2(5, 2));
    EXPECT_EQ(IntVector2(3, 4).GetMagnitude(), 5);
    EXPECT_EQ(IntVector2(1, 2).GetHashCode(), 2 + 65535);
    // x decides first, so the larger y of 9 does not matter.
    EXPECT_EQ(IntVector2(1, 9).CompareTo({2, 0}), -1);
    EXPECT_EQ(IntVector2::left() + IntVector2::up() * 3, IntVector2(-1, 3));
}

TEST(IntVectorComparers, CompareByValueAndTreatTwoNothingsAsEqual)
{
    const game::IntVector2Comparer comparer;
    const IntVector2 a(1, 2), b(1, 2);
    EXPECT_TRUE(comparer(&a, &b));
    EXPECT_TRUE(comparer(static_cast<const IntVector2*>(nullptr), static_cast<const IntVector2*>(nullptr)));
    EXPECT_FALSE(comparer(&a, static_cast<const IntVector2*>(nullptr)));
    // The comparer serves as both hash and equality. The repeated (1, 2) collapses, while (2, 1)
    // stays a separate cell.
    std::unordered_set<IntVector2, game::IntVector2Comparer, game::IntVector2Comparer> cells{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(cells.size(), 2u);
    std::unordered_set<game::IntVector3, game::IntVector3Comparer, game::IntVector3Comparer> layers{
        {1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
    EXPECT_EQ(layers.size(), 2u);
}

} // namespace
