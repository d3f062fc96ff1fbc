/*
 * Tests two permission services: one that holds each request until the test answers it, and a
 * local one that grants through the main thread queue. Neither calls back inside Request, which
 * the tests check before they answer or drain.
 */
#include "engine/core/MainThread.h"
#include "platform/FakePermissionService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::PermissionAnswer;

TEST(FakePermissionService, EachRequestWaitsForItsAnswerAndAGrantStays)
{
    struct Case {
        PermissionAnswer answer;
        bool grantedAfter;
    };
    const Case cases[] = {
        {PermissionAnswer::Denied, false},
        {PermissionAnswer::DeniedAndDontAskAgain, false},
        {PermissionAnswer::Granted, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        platform::FakePermissionService fake;
        std::optional<PermissionAnswer> heard;
        fake.Request("POST_NOTIFICATIONS", [&](PermissionAnswer a) { heard = a; });
        EXPECT_FALSE(heard.has_value());
        EXPECT_EQ(fake.PendingRequests(), (std::vector<std::string>{"POST_NOTIFICATIONS"}));
        ASSERT_TRUE(fake.Answer(c.answer));
        EXPECT_EQ(heard, c.answer);
        // A grant outlives the restart; a denial leaves the permission not granted.
        fake.Restart();
        EXPECT_EQ(fake.IsGranted("POST_NOTIFICATIONS"), c.grantedAfter);
        // The request was already answered, so nothing is left to take this one.
        EXPECT_FALSE(fake.Answer(c.answer));
    }
}

TEST(LocalPermissionService, GrantsOnTheNextFrame)
{
    // The queue is shared, so leftovers from other tests would run in the Drain below.
    engine::MainThread::Clear();
    platform::LocalPermissionService local;
    std::optional<PermissionAnswer> heard;
    local.Request("POST_NOTIFICATIONS", [&](PermissionAnswer a) { heard = a; });
    EXPECT_FALSE(heard.has_value());
    engine::MainThread::Drain();
    EXPECT_EQ(heard, PermissionAnswer::Granted);
    EXPECT_TRUE(local.IsGranted("POST_NOTIFICATIONS"));
}

} // namespace
