/*
 * Drives the analytics manager and its Firebase platform against fake vendor services and compares
 * what arrives there, parameter by parameter and in order. An event sent through AnalyticsManager
 * is joined with common parameters, both the SDK's own and those a game handler adds, and the fake
 * records the result in Events(). Tests that look at sent events call StartAnalytics first,
 * because nothing reaches the vendor until the dependency check is answered. The last two tests
 * work that check by hand. Log captures are opened after the start where the exact list of lines
 * matters.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebasePlatform.h"
#include "sdk/core/LumaEventHandler.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::AnalyticsManager;
using Lumafen::EnumName;
using Lumafen::LumaEventHandler;
using Lumafen::ParamMap;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

class FirebasePlatformTest : public AnalyticsProcess {
protected:
    // The game's common parameters, as its handler of the hub's request adds them.
    void SubscribeGameParams()
    {
        LumaEventHandler::OnPublicParamsEvent.Subscribe([](ParamMap& map) {
            map.Set("pub_level_id", int32_t{12});
            map.Set("pub_mode", EnumName{"Relax"});
            map.Set("max_sdk", std::string("12.4.1"));
        });
    }
    // Looks at the newest event, so at least one must have been sent: back() on an empty list is
    // undefined.
    std::vector<platform::AnalyticsParameter> LastParams() const { return analytics->Events().back().parameters; }
};

TEST_F(FirebasePlatformTest, ValuesAreTypedAndFollowTheCommonParameters)
{
    SubscribeGameParams();
    // Carrier data is reported as network_state 1; where a test sets no reachability, the value
    // listed is 2.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    StartAnalytics();
    AnalyticsManager::SendEvent("level_start", ParamMap{{"level", int32_t{3}},
                                                       {"mode", std::string("Relax")},
                                                       {"rate", 0.5f},
                                                       {"format", EnumName{"INTER"}},
                                                       {"price", engine::Decimal::FromScaled(125, 2)},
                                                       {"none", std::monostate{}}});
    // Order is part of the contract: the game's common values, then network_state and sdk_version,
    // then the event's own. Types are mapped too: an EnumName goes out as text, a float as a
    // double, the decimal 125 with scale 2 as 1.25, and an empty value as empty text instead of
    // being dropped.
    EXPECT_THAT(LastParams(),
                ElementsAre(IntParam("pub_level_id", 12), TextParam("pub_mode", "Relax"), TextParam("max_sdk", "12.4.1"),
                            IntParam("network_state", 1), TextParam("sdk_version", "2.1.8"), IntParam("level", 3),
                            TextParam("mode", "Relax"), DoubleParam("rate", 0.5), TextParam("format", "INTER"),
                            DoubleParam("price", 1.25), TextParam("none", "")));
}

TEST_F(FirebasePlatformTest, CommonParametersAreAddedOnlyWhereMissingAndNeverToAttributionEvents)
{
    // The game's 9 takes the place of the SDK's network_state, which is filled in only when the
    // common map lacks it. The event's own map gets no such check, so its sdk_version does not
    // suppress the common one.
    LumaEventHandler::OnPublicParamsEvent.Subscribe([](ParamMap& map) { map.Set("network_state", int32_t{9}); });
    StartAnalytics();
    AnalyticsManager::SendEvent("x", ParamMap{{"sdk_version", std::string("mine")}});
    EXPECT_THAT(LastParams(), ElementsAre(IntParam("network_state", 9), TextParam("sdk_version", "2.1.8"),
                                          TextParam("sdk_version", "mine")))
        << "a name in both maps goes out twice, the common value first";

    // These event names go out with their own parameters alone; not even network_state or
    // sdk_version is added.
    for (const char* name : {"analytic_referrer", "af_attribution", "trafficsource"}) {
        SCOPED_TRACE(name);
        AnalyticsManager::SendEvent(name, ParamMap{{"campaign", std::string("c1")}});
        EXPECT_THAT(LastParams(), ElementsAre(TextParam("campaign", "c1")));
    }
}

TEST_F(FirebasePlatformTest, LimitsAreReportedButEverythingIsSent)
{
    StartAnalytics();
    ParamMap many;
    // The map ends with 30 numbered entries plus "long" and "wide", 32 in all. The two common
    // values make it 34, which is over the limit of 25 but is still sent whole.
    for (int i = 0; i < 30; ++i)
        many.Set("p" + std::to_string(i), int32_t{i});
    many.Set("long", std::string(101, 'x'));
    // Length is counted in characters, not bytes: the two-byte letter counts once, so the error
    // must say 101 and not 102.
    many.Set("wide", std::string(100, 'x') + "\xC3\xA9" /* 101 characters in 102 bytes */);
    engine::LogCapture log;
    AnalyticsManager::SendEvent("big", many);
    EXPECT_EQ(LastParams().size(), 34u);
    auto errors = log.Texts(engine::LogLevel::Error);
    // One error for each over-long text comes first, then one for the count, which includes the
    // common parameters.
    EXPECT_THAT(errors, ElementsAre("[LMLog] [FirebasePlatform] Event params is 101, more than the limit 100 ",
                                    "[LMLog] [FirebasePlatform] Event params is 101, more than the limit 100 ",
                                    "[LMLog] [FirebasePlatform] Event params is 34, more than the limit 25 "));
}

TEST_F(FirebasePlatformTest, VerboseLinesListTheEventsParametersBeforeTheCommonOnes)
{
    StartAnalytics();
    engine::LogCapture log;
    AnalyticsManager::SendEvent("lvl", ParamMap{{"level", int32_t{3}}, {"ok", true}});
    AnalyticsManager::SendEvent("attr", nullptr);
    AnalyticsManager::SendEvent("af_attribution", nullptr);
    AnalyticsManager::UserProperty("tier", "gold");
    // The log order is the reverse of the sending order: own parameters first, common ones after.
    // A null map still lists the common values, while af_attribution, which gets none, has no
    // params section at all.
    EXPECT_THAT(log.Texts(engine::LogLevel::Info),
                ElementsAre("[LMLog] FirebasePlatform: lvl. params:  [level: 3], [ok: True], [network_state: 2], "
                            "[sdk_version: 2.1.8] ",
                            "[LMLog] FirebasePlatform: attr. params:  [network_state: 2], [sdk_version: 2.1.8] ",
                            "[LMLog] FirebasePlatform: af_attribution ",
                            "[LMLog] FirebasePlatform UserProperty :  tier = gold "));
}

TEST_F(FirebasePlatformTest, EveryEventSentIsCounted)
{
    std::vector<std::string> counted;
    StartAnalytics();
    // The hook is set after the start, so the list holds just what this test sends. A helper such
    // as EarnVirtualCurrency is counted under the event name it produces.
    Lumafen::AnalyticsHooks::CountEvent = [&](const std::string& name) { counted.push_back(name); };
    AnalyticsManager::SendEvent("a");
    AnalyticsManager::EarnVirtualCurrency("Hint", 1, "t", "c");
    EXPECT_THAT(counted, ElementsAre("a", "earn_virtual_currency"));
}

TEST_F(FirebasePlatformTest, TheOneValueFormSendsParamOrNothing)
{
    StartAnalytics();
    auto main = AnalyticsManager::GetAnalyticsPlatform<Lumafen::FirebasePlatform>();
    ASSERT_TRUE(main);
    main->SendEvent("one", Lumafen::ParamValue(int32_t{7}));
    EXPECT_THAT(OwnParameters("one"), ElementsAre(IntParam("param", 7)));
    // A default-constructed value adds no parameter, unlike an empty value inside a map, which is
    // sent as empty text.
    main->SendEvent("none", Lumafen::ParamValue());
    EXPECT_TRUE(OwnParameters("none").empty());
}

TEST_F(FirebasePlatformTest, StartingTurnsTheVendorOnAndStartsPush)
{
    int messageStarts = 0;
    LumaEventHandler::OnMessageInitializedEvent.Subscribe([&] { ++messageStarts; });
    analytics->SetAppId("1:42:android:abc");
    engine::LogCapture log;
    // Initialize is called directly, not through StartAnalytics, so that the test decides when and
    // on which thread the check is answered.
    AnalyticsManager::Initialize([this] { ++completions; });
    analytics->AnswerDependencyCheck(platform::DependencyStatus::Available, platform::AnswerThread::Other);
    // The answer came from another thread, so nothing may be set up yet; the work waits for the
    // next frame, which StepFrames(1) runs.
    EXPECT_FALSE(push->HasTokenHandler());
    StepFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(analytics->CollectionEnabled(), true);
    EXPECT_EQ(crash->UncaughtFatal(), true);
    EXPECT_TRUE(push->HasTokenHandler());
    EXPECT_TRUE(push->HasMessageHandler());
    EXPECT_EQ(messageStarts, 1);
    EXPECT_TRUE(log.Contains("[LMLog] Firebase options = 1:42:android:abc "));
}

TEST_F(FirebasePlatformTest, NothingReachesTheVendorBeforeTheCheckAnswered)
{
    auto main = std::make_shared<Lumafen::FirebasePlatform>();
    main->Init(nullptr);
    // The check is still open here, so a second Init must not ask the vendor again. It is never
    // answered in this test, and the three calls below have to leave the fakes empty.
    main->Init(nullptr);
    EXPECT_EQ(analytics->DependencyChecks(), 1) << "a second start while checking does nothing";
    main->SendEvent("early", nullptr);
    main->UserProperty("p", "v");
    main->SendException(std::runtime_error("e"));
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(analytics->UserProperties().empty());
    EXPECT_TRUE(crash->Reports().empty());
}

} // namespace
} // namespace sdktest
