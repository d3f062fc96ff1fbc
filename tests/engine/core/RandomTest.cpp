/*
 * Checks the seeded random generator: range limits, empty ranges and repeatability. The
 * generator's state is shared by all callers, so each test seeds it first and does not depend on
 * which tests ran before.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Random, IntegerRangeStaysInHalfOpenInterval)
{
    engine::Random::Seed(7);
    bool sawLow = false, sawHigh = false;
    // Only seven values are possible, -3 to 3, so 2000 draws are ample to meet both ends.
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawLow |= v == -3;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(Random, EmptyOrReversedRangeGivesLowerBoundWithoutDrawing)
{
    engine::Random::Seed(1);
    const uint32_t first = engine::Random::NextUInt();
    engine::Random::Seed(1);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    EXPECT_EQ(engine::Random::Range(5, 2), 5);
    EXPECT_EQ(engine::Random::Range(2.5f, 1.0f), 2.5f);
    // Had any of the three empty ranges used up a number, this would be the second or a later one
    // of the sequence.
    EXPECT_EQ(engine::Random::NextUInt(), first);
}

TEST(Random, SameSeedGivesSameSequence)
{
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(engine::Random::Range(0, 1000));
        return v;
    };
    engine::Random::Seed(42);
    const auto a = draw();
    engine::Random::Seed(42);
    EXPECT_EQ(draw(), a);
    engine::Random::Seed(43);
    EXPECT_NE(draw(), a);
}

TEST(Random, FloatRangeIncludesBothEnds)
{
    engine::Random::Seed(3);
    for (int i = 0; i < 1000; ++i) {
        const float v = engine::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

} // namespace
