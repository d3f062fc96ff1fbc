/*
 * Checks that AddOne raises a stored counter by one but holds at the largest int, and that one
 * SetEventCount call on an unused name gives a count of 1.
 */
#include "sdk/core/AnalyticsPreference.h"

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using Lumafen::AnalyticsPreference;

// Counters are read from the store, which a corrupt or tampered file can leave anywhere.
TEST(AnalyticsPreference, CountersCountUpAndStopAtTheIntegerLimit)
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    // One more than the largest int is undefined behaviour in C++, so the last two rows sit at the
    // limit: max - 1 still reaches max, and max stays where it is.
    const struct {
        int stored;
        int after;
    } kCases[] = {{0, 1}, {41, 42}, {-3, -2}, {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetInt("counter", c.stored);
        AnalyticsPreference::AddOne("counter");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("counter", 0), c.after);
    }
    AnalyticsPreference::SetEventCount("level_up");
    EXPECT_EQ(AnalyticsPreference::GetEventCount("level_up"), 1);
    // The store is shared by the process; a fresh one keeps these counters out of later tests.
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
}

} // namespace
