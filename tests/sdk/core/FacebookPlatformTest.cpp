/*
 * Checks how events, ad revenue and deferred campaign links pass through the Facebook back-end.
 * Most tests start analytics with StartSocial, act through AnalyticsManager or the returned
 * platform, and then compare what the fake social service recorded. A campaign link runs the other
 * way: the service answers with a target, which the platform parses, stores in PlayerPrefs, sends
 * as an analytics event and announces to attribution subscribers. The last test covers the query
 * parser on its own and needs no running SDK.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FakeRemoteConfigService.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/LumaEventHandler.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::AnalyticsManager;
using Lumafen::FacebookPlatform;
using Lumafen::LumaEventHandler;
using Lumafen::ParamMap;
using Lumafen::ParamValue;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

using Params = platform::SocialParameters;

class FacebookPlatformTest : public AnalyticsProcess {
protected:
    // Analytics is started before the platform is fetched, so the pointer returned belongs to a
    // platform whose social SDK is already up.
    std::shared_ptr<FacebookPlatform> StartSocial()
    {
        StartAnalytics();
        return AnalyticsManager::FB();
    }
    // EXPECT does not leave the function on failure, so an empty list still needs its own return
    // value; calling back() on it would be undefined.
    platform::FakeSocialService::AppEvent LastAppEvent() const
    {
        auto events = social->AppEvents();
        EXPECT_FALSE(events.empty());
        return events.empty() ? platform::FakeSocialService::AppEvent{} : events.back();
    }
};

struct ValueCase {
    const char* name;
    ParamMap parameters;
    std::optional<double> valueToSum;
    // The parameters expected to remain. The value key is missing from each of them, as it is
    // taken out whether or not it gives a usable number.
    Params sent;
};

// Only a number above zero becomes valueToSum, and text is accepted if it reads as one. Zero,
// negative, unreadable and null values leave it unset, but the event is still sent with its other
// parameters, as text.
TEST_F(FacebookPlatformTest, TheValueParameterBecomesTheValueToSum)
{
    const ValueCase cases[] = {
        {"revenue", {{"currency", std::string("USD")}, {"value", 0.02}}, 0.02, {{"currency", "USD"}}},
        {"value as text", {{"value", std::string("1.5")}}, 1.5, {}},
        {"zero is no value", {{"value", int32_t{0}}}, std::nullopt, {}},
        {"negative is no value", {{"value", -2.0}}, std::nullopt, {}},
        {"not a number is no value", {{"value", std::string("abc")}, {"level", int32_t{4}}}, std::nullopt,
         {{"level", "4"}}},
        {"missing value is no value", {{"value", std::monostate{}}}, std::nullopt, {}},
        {"null values become empty text", {{"mode", std::monostate{}}}, std::nullopt, {{"mode", ""}}},
    };
    StartSocial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the event name, so each check below also proves that the last
        // event is the one from this case.
        AnalyticsManager::SendEvent(c.name, c.parameters);
        auto event = LastAppEvent();
        EXPECT_EQ(event.name, c.name);
        EXPECT_EQ(event.valueToSum, c.valueToSum);
        EXPECT_EQ(event.parameters, c.sent);
    }
    // The shared map reached the main back-end untouched.
    EXPECT_THAT(OwnParameters("revenue"), ElementsAre(TextParam("currency", "USD"), DoubleParam("value", 0.02)));
}

TEST_F(FacebookPlatformTest, AdImpressionsNeedAReadableValue)
{
    StartSocial();
    // This event is translated for the social service: its name becomes AdImpression and currency
    // becomes fb_currency, while the value moves to valueToSum.
    AnalyticsManager::SendEvent("ad_impression", ParamMap{{"currency", std::string("USD")}, {"value", 0.004}});
    auto event = LastAppEvent();
    EXPECT_EQ(event.name, "AdImpression");
    EXPECT_EQ(event.valueToSum, 0.004);
    EXPECT_EQ(event.parameters, (Params{{"fb_currency", "USD"}}));

    engine::LogCapture log;
    // Unlike ordinary events, an impression without a readable value is dropped. Unreadable text
    // and a missing map log one error each, and the count stays at the one event sent before.
    AnalyticsManager::SendEvent("ad_impression", ParamMap{{"value", std::string("n/a")}});
    AnalyticsManager::SendEvent("ad_impression");
    EXPECT_EQ(social->AppEvents().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(FacebookPlatformTest, EventsWithoutAMapOrWithOneValue)
{
    auto fb = StartSocial();
    fb->SendEvent("bare", nullptr);
    EXPECT_EQ(LastAppEvent().name, "bare");
    EXPECT_TRUE(LastAppEvent().parameters.empty());
    // A single value has no name of its own and is sent under the key "param".
    fb->SendEvent("one", ParamValue(int32_t{3}));
    EXPECT_EQ(LastAppEvent().parameters, (Params{{"param", "3"}}));
    // A null value given alone adds no parameter, whereas a null inside a map is sent as empty
    // text.
    fb->SendEvent("nothing", ParamValue());
    EXPECT_TRUE(LastAppEvent().parameters.empty());
}

TEST_F(FacebookPlatformTest, MilestoneEventsAndTheirLogLines)
{
    struct Case {
        void (FacebookPlatform::*send)();
        const char* event;
        const char* line;
    };
    const Case cases[] = {
        {&FacebookPlatform::SendDailyInterstitialEvent, "fb_mobile_add_to_wishlist", "AddedToWishlist"},
        {&FacebookPlatform::SendDailyRewardVideoEvent, "fb_mobile_add_to_cart", "AddedToCart"},
        {&FacebookPlatform::SendRewardedAdShow, "fb_mobile_initiated_checkout", "InitiatedCheckout"},
        {&FacebookPlatform::SendInterstitialShow, "fb_mobile_add_payment_info", "AddedPaymentInfo"},
        {&FacebookPlatform::SendLevelComplete, "fb_mobile_level_achieved", "AchievedLevel"},
    };
    auto fb = StartSocial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // A new capture for each case, because the check below requires the milestone's line to be
        // the only info line. The blank at its end is part of the text.
        engine::LogCapture log;
        ((*fb).*c.send)();
        EXPECT_EQ(LastAppEvent().name, c.event);
        EXPECT_FALSE(LastAppEvent().valueToSum);
        EXPECT_THAT(log.Texts(engine::LogLevel::Info), ElementsAre(std::string("[LMLog] [FB] ") + c.line + " "));
    }
}

TEST_F(FacebookPlatformTest, NothingIsSentWhileTheSocialSdkIsDown)
{
    engine::LogCapture log;
    // Only the social SDK fails here, so the one platform counted below is the main back-end.
    StartAnalytics(/*mainAvailable=*/true, /*socialUp=*/false);
    EXPECT_TRUE(log.Contains("[LMLog] Failed to Initialize the Facebook SDK "));
    EXPECT_EQ(AnalyticsManager::Platforms().size(), 1u) << "the social back-end never joins";
    // The platform object can be used even though it never joined; its calls simply reach nothing,
    // including the request for a campaign link.
    auto fb = AnalyticsManager::FB();
    fb->SendEvent("x", nullptr);
    fb->SendLevelComplete();
    fb->FacebookCampaign();
    EXPECT_TRUE(social->AppEvents().empty());
    EXPECT_EQ(social->PendingAppLinkRequests(), 0);
    EXPECT_EQ(social->Activations(), 0);
}

TEST_F(FacebookPlatformTest, AnAlreadyStartedSocialSdkJoinsAtOnce)
{
    // The SDK is brought up before analytics starts. InitCalls staying at 1 then shows that
    // Initialize found it running and did not start it again, yet still activated it and asked for
    // the link.
    social->Init(nullptr, nullptr);
    social->AnswerInit(true);
    AnalyticsManager::Initialize(nullptr);
    EXPECT_EQ(social->InitCalls(), 1);
    EXPECT_EQ(social->Activations(), 1);
    EXPECT_EQ(AnalyticsManager::Platforms().size(), 1u);
    EXPECT_EQ(social->PendingAppLinkRequests(), 1);
}

struct LinkCase {
    const char* name;
    std::string target;
    bool sent;
    // Left empty in the cases that send nothing. A key missing from an accepted link is expected
    // as the text "null", not as an empty string.
    std::string campaign, adset, ad;
    bool reportsException = false;
};

TEST_F(FacebookPlatformTest, TheDeferredLinkNamesTheCampaign)
{
    // Scheme and host must be analysis and authority in any letter case; path and fragment are
    // ignored. Decoding turns both %20 and + into blanks, so a+1 gives "a 1". One broken escape
    // does not lose the campaign: the raw c%zz is sent and the failure is reported as an
    // exception.
    const LinkCase cases[] = {
        {"campaign and adset", "analysis://authority?campaign=c1&adset=s1", true, "c1", "s1", "null"},
        {"decoded", "ANALYSIS://Authority/path?campaign=spring%20sale&ad=a+1#top", true, "spring sale", "null", "a 1"},
        {"broken escape falls back to the raw query", "analysis://authority?campaign=c%zz&adset=s1", true, "c%zz",
         "s1", "null", true},
        {"another scheme", "https://authority?campaign=c1", false},
        {"another host", "analysis://elsewhere?campaign=c1", false},
        {"not a link", "campaign=c1", false},
        {"no link", "", false},
    };
    std::vector<Lumafen::AttributionMap> attributions;
    LumaEventHandler::OnAttributionEvent.Subscribe(
        [&](const Lumafen::AttributionMap& map) { attributions.push_back(map); });
    auto fb = StartSocial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->ClearRecords();
        crash->ClearRecords();
        attributions.clear();
        // A key left by an accepted link would make the HasKey check fail in the rejected cases
        // that follow.
        engine::PlayerPrefs::DeleteKey(FacebookPlatform::kCampaignKey);
        engine::LogCapture log;
        fb->DeepLinkCallback({c.target, "https://link.example/x", ""});

        // The target and the address are logged before the link is judged, so these lines are
        // expected for rejected links too.
        EXPECT_TRUE(log.Contains("[LMLog] Facebook link target= " + c.target + " "));
        EXPECT_TRUE(log.Contains("[LMLog] Facebook link Url= https://link.example/x "));
        if (!c.sent) {
            EXPECT_TRUE(analytics->Events().empty());
            EXPECT_TRUE(attributions.empty());
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(FacebookPlatform::kCampaignKey));
            continue;
        }
        ASSERT_EQ(analytics->Events().size(), 1u);
        EXPECT_EQ(analytics->Events()[0].name, "trafficsource");
        EXPECT_THAT(analytics->Events()[0].parameters,
                    ElementsAre(TextParam("campaign", c.campaign), TextParam("adset", c.adset), TextParam("ad", c.ad)));
        // What is stored is the full target as received, still encoded, not the parsed campaign.
        EXPECT_EQ(engine::PlayerPrefs::GetString(FacebookPlatform::kCampaignKey), c.target);
        ASSERT_EQ(attributions.size(), 1u);
        EXPECT_EQ(attributions[0],
                  (Lumafen::AttributionMap{{"campaign", c.campaign}, {"adset", c.adset}, {"ad", c.ad}}));
        // Only the broken escape leaves a crash report; rejecting a foreign or empty link is not
        // treated as an error.
        EXPECT_EQ(crash->Reports().size(), c.reportsException ? 1u : 0u);
    }
}

TEST_F(FacebookPlatformTest, TheDeferredLinkIsAskedForOnceTheSdkIsUp)
{
    StartSocial();
    ASSERT_EQ(social->PendingAppLinkRequests(), 1);
    // The answer takes the same path as DeepLinkCallback, which the stored target proves.
    social->AnswerDeferredAppLink({"analysis://authority?campaign=c9", "u", ""});
    EXPECT_EQ(engine::PlayerPrefs::GetString(FacebookPlatform::kCampaignKey), "analysis://authority?campaign=c9");
}

TEST_F(FacebookPlatformTest, AdRevenueBecomesAPurchaseOnlyWhenRemotelyEnabled)
{
    auto remote = std::make_shared<platform::FakeRemoteConfigService>();
    platform::RemoteConfigService::SetCurrent(remote);
    auto fb = StartSocial();
    engine::LogCapture log;
    fb->SendIAAAdEvent(0.01f);
    EXPECT_TRUE(social->Purchases().empty()) << "off by default";

    // The same platform object reacts without a restart, so the switch is read at each call and
    // not remembered from the start.
    remote->Store().SetDefaults({{"fb_ads_to_purchase", "true"}});
    fb->SendIAAAdEvent(0.01f);
    ASSERT_EQ(social->Purchases().size(), 1u);
    // Compared in single precision because the amount came in as a float, and 0.01f widened to
    // double is not exactly 0.01.
    EXPECT_FLOAT_EQ(static_cast<float>(social->Purchases()[0].amount), 0.01f);
    EXPECT_EQ(social->Purchases()[0].currency, "USD");
    // The capture spans both calls, so a single line also shows that the switched-off call logged
    // nothing.
    EXPECT_THAT(log.Texts(engine::LogLevel::Info), ElementsAre("[LMLog] [FB] Purchase 0.01 "));

    remote->Store().SetDefaults({{"fb_ads_to_purchase", "maybe"}});
    fb->SendIAAAdEvent(0.02f);
    EXPECT_EQ(social->Purchases().size(), 1u) << "a switch that does not read as a boolean is off";
}

TEST(FacebookQueryString, SplitsAndDecodes)
{
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* query;
        Map expected;
    };
    // One leading question mark is removed, and a second becomes part of the key. A piece without
    // "=" is skipped, a piece is split at its first "=" only, and a repeated key keeps its last
    // value. Decoding is all or nothing: in a=%2&b=%41 the cut-off escape leaves the valid %41
    // undecoded as well.
    const Case cases[] = {
        {"?a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=%20&a=x", {{"a", "x"}}},
        {"??a=1", {{"?a", "1"}}},
        {"a&b=1=2&c=", {{"b", "1=2"}, {"c", ""}}},
        {"a=%20x+y&b%5B%5D=%3d", {{"a", " x y"}, {"b[]", "="}}},
        {"a=%2&b=%41", {{"a", "%2"}, {"b", "%41"}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(FacebookPlatform::ParseQueryString(c.query), c.expected);
    }
    // The optional second argument stays empty when decoding succeeds. On failure it receives a
    // text that names the broken sequence.
    std::string broken;
    FacebookPlatform::ParseQueryString("a=%41", &broken);
    EXPECT_TRUE(broken.empty());
    FacebookPlatform::ParseQueryString("a=%zz", &broken);
    EXPECT_NE(broken.find("%zz"), std::string::npos) << broken;
}

} // namespace
} // namespace sdktest
