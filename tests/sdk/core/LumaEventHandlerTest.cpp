/*
 * Checks how the SDK's events reach their subscribers: in order of subscription, or not at all
 * once there are too many. Raising goes through LumaEventHandler's functions, which look at the
 * number of subscribers first and then call either all handlers or none. Requests that fill a map
 * accept one subscriber, notices up to fifteen. A refusal shows up twice, as an error in the log
 * and as an exception passed to the SendException hook, which the fixture collects in m_Reports.
 */
#include "engine/core/Log.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "tests/sdk/support/SdkProcess.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lumafen::LumaEventHandler;
using Lumafen::ParamMap;

class LumaEventHandlerTest : public sdktest::SdkProcess {
protected:
    // Verbose logging must be on, or the error lines would not be written and the capture would
    // stay empty.
    void SetUp() override
    {
        SdkProcess::SetUp();
        LumaLogger::SetVerboseLogging(true);
        Lumafen::SdkHooks::SendException = [this](const std::exception& e) { m_Reports.push_back(e.what()); };
    }

    std::vector<std::string> m_Reports;
};

// The angle brackets name the event's parameter types, so this exact text fits the events that
// pass a ParamMap.
const std::string kOverText =
    "Event (Action<Dictionary<String, Object>>) has over 1 subscribers. Please make sure you are properly "
    "un-subscribing to actions!!!";

TEST_F(LumaEventHandlerTest, ARaiseCallsEveryHandlerInSubscriptionOrder)
{
    std::vector<std::string> calls;
    LumaEventHandler::OnTrackRevenueEvent.Subscribe(
        [&](const std::string& token, const std::string& currency, double value) {
            calls.push_back("a " + token + " " + currency + " " + std::to_string(value));
        });
    // The returned id removes this one handler later; the first has to stay and receive the second
    // raise.
    const auto second = LumaEventHandler::OnTrackRevenueEvent.Subscribe(
        [&](const std::string& token, const std::string&, double) { calls.push_back("b " + token); });
    LumaEventHandler::TrackRevenueEvent("tok", "USD", 0.5);
    LumaEventHandler::OnTrackRevenueEvent.Unsubscribe(second);
    LumaEventHandler::TrackRevenueEvent("again", "USD", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a tok USD 0.500000", "b tok", "a again USD 1.000000"}));
}

TEST_F(LumaEventHandlerTest, ARaiseWithoutSubscribersCallsAndReportsNothing)
{
    engine::LogCapture capture;
    LumaEventHandler::TrackEvent("t");
    LumaEventHandler::RemoteConfigDataFetchedEvent(true);
    ParamMap params;
    LumaEventHandler::GetPublicParams(params);
    // Subscribing and then unsubscribing must leave the event as if nobody had ever been there: no
    // call, no log line, no report.
    const auto id = LumaEventHandler::OnRemoteConfigInitializedEvent.Subscribe([] {});
    LumaEventHandler::OnRemoteConfigInitializedEvent.Unsubscribe(id);
    LumaEventHandler::RemoteConfigInitializedEvent();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(m_Reports.empty());
    EXPECT_TRUE(params.empty());
}

TEST_F(LumaEventHandlerTest, SubscriberLimitsAreOneForRequestsAndFifteenForNotices)
{
    // One row raises both kinds of event with the same number of subscribers and states for each
    // whether its handlers should run.
    struct LimitCase {
        const char* name;
        int subscribers;
        bool requestRaised;
        bool noticeRaised;
    };
    const LimitCase cases[] = {
        {"one", 1, true, true},
        {"two", 2, false, true},
        {"fifteen", 15, false, true},
        {"sixteen", 16, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the subscribers of the previous case; otherwise the counts would add up, and "two"
        // would already run with three.
        sdktest::ResetSdkStatics();
        int requestCalls = 0, noticeCalls = 0;
        for (int i = 0; i < c.subscribers; ++i) {
            LumaEventHandler::OnDefaultRemoteConfigEvent.Subscribe([&](ParamMap& map) {
                ++requestCalls;
                map.Set("game_key", int64_t{8});
            });
            LumaEventHandler::OnRemoteConfigUpdatedEvent.Subscribe(
                [&](const std::vector<std::string>&) { ++noticeCalls; });
        }
        ParamMap defaults;
        LumaEventHandler::DefaultRemoteConfigEvent(defaults);
        LumaEventHandler::RemoteConfigUpdatedEvent({"count_event_config"});
        // All or nothing: with 16 subscribers the expected number of notice calls is 0, not the
        // first 15.
        EXPECT_EQ(requestCalls, c.requestRaised ? c.subscribers : 0);
        EXPECT_EQ(noticeCalls, c.noticeRaised ? c.subscribers : 0);
        EXPECT_EQ(defaults.size(), c.requestRaised ? 1u : 0u);
        // A refused raise keeps the subscribers.
        EXPECT_EQ(LumaEventHandler::OnDefaultRemoteConfigEvent.Count(), static_cast<size_t>(c.subscribers));
    }
}

TEST_F(LumaEventHandlerTest, ARefusedRaiseLogsOneErrorAndReportsOneException)
{
    engine::LogCapture capture;
    LumaEventHandler::OnPublicParamsEvent.Subscribe([](ParamMap&) { FAIL() << "refused raise ran a handler"; });
    LumaEventHandler::OnPublicParamsEvent.Subscribe([](ParamMap&) { FAIL() << "refused raise ran a handler"; });
    ParamMap params;
    LumaEventHandler::GetPublicParams(params);
    // The logged line carries the logger's tag and trailing blank; the reported exception has the
    // bare text.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error), (std::vector<std::string>{"[LMLog] " + kOverText + " "}));
    EXPECT_EQ(m_Reports, (std::vector<std::string>{kOverText}));

    // The same "over 1" text for an event whose limit is 15.
    m_Reports.clear();
    // Sixteen is the smallest number that goes over the limit of 15.
    for (int i = 0; i < 16; ++i)
        LumaEventHandler::OnTrackEvent.Subscribe([](const std::string&) {});
    LumaEventHandler::TrackEvent("t");
    EXPECT_THAT(m_Reports, ::testing::ElementsAre(::testing::StartsWith("Event (Action<String>) has over 1 ")));
}

TEST_F(LumaEventHandlerTest, APrivacyNoticeNobodyCanShowContinuesTheFlowAtOnce)
{
    int continued = 0;
    // Without a handler the raiser runs the continuation itself, since otherwise the start-up flow
    // would stop here.
    LumaEventHandler::ShowPrivacyPolicyFlowEvent([&] { ++continued; });
    EXPECT_EQ(continued, 1);

    // Shown by the game: the continuation is the game's to call.
    std::function<void()> held;
    const auto id = LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Subscribe(
        [&](const std::function<void()>& next) { held = next; });
    LumaEventHandler::ShowPrivacyPolicyFlowEvent([&] { ++continued; });
    // Still 1: with a subscriber present the raiser hands the continuation over and must not call
    // it too, or the flow would go on twice.
    EXPECT_EQ(continued, 1);
    held();
    EXPECT_EQ(continued, 2);

    // Too many handlers: refused, and the flow goes on without them.
    for (int i = 0; i < 15; ++i)
        LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Subscribe([](const std::function<void()>&) {});
    // The game's handler and these fifteen make 16, one over the limit. None of them runs, so the
    // rise to 3 comes from the raiser.
    LumaEventHandler::ShowPrivacyPolicyFlowEvent([&] { ++continued; });
    EXPECT_EQ(continued, 3);
    LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Unsubscribe(id);
}

TEST_F(LumaEventHandlerTest, AHandlerThatThrowsReachesTheRaiser)
{
    LumaEventHandler::OnAttributionEvent.Subscribe(
        [](const Lumafen::AttributionMap&) { throw std::runtime_error("handler failed"); });
    // The exception must pass out of the raise to its caller and not be swallowed on the way.
    EXPECT_THROW(LumaEventHandler::AttributionChangeEvent({{"network", "organic"}}), std::runtime_error);
}

TEST_F(LumaEventHandlerTest, AHandlerMayUnsubscribeItselfDuringARaise)
{
    int first = 0, second = 0;
    // Declared before subscribing because the handler captures it by reference and reads it only
    // when raised, by which time it holds the real id.
    Lumafen::SubscriptionId id = 0;
    id = LumaEventHandler::OnMessageInitializedEvent.Subscribe([&] {
        ++first;
        LumaEventHandler::OnMessageInitializedEvent.Unsubscribe(id);
    });
    LumaEventHandler::OnMessageInitializedEvent.Subscribe([&] { ++second; });
    LumaEventHandler::MessageInitializedEvent();
    LumaEventHandler::MessageInitializedEvent();
    EXPECT_EQ(first, 1);
    // The second handler must run in both raises: removing the first in the middle of a raise may
    // not make the loop skip the one after it.
    EXPECT_EQ(second, 2);
}

} // namespace
