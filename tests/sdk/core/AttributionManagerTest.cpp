/*
 * Tests the path between the attribution SDK, the LumaEventHandler hub and the stored install
 * campaign, using a fake attribution service. AttributionManager::Initialize creates a persistent
 * engine object that starts the SDK, forwards hub events to it and handles the conversion data
 * coming back. That data may set the stored campaign, tell the hub and send one af_attribution
 * event to analytics. GetCampaign then picks between a stored deferred link and the stored
 * attribution campaign. Tests that need analytics bring it up before attribution.
 */
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AttributionManager.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumafenAppsFlyerObj.h"
#include "sdk/core/LumafenSettings.h"
#include "tests/sdk/support/StartupProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::PlayerPrefs;
using Lumafen::AttributionManager;
using Lumafen::AttributionMap;
using Lumafen::LumaEventHandler;
using Lumafen::LumafenAppsFlyerObj;
using Lumafen::LumafenSettings;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

class AttributionManagerTest : public StartupProcess {
protected:
    // Collects what the hub announces about attribution. The lambda captures this, so the
    // subscription must not outlive the test object.
    void SetUp() override
    {
        StartupProcess::SetUp();
        LumaEventHandler::OnAttributionEvent.Subscribe([this](const AttributionMap& map) { hubAttributions.push_back(map); });
    }
    // Analytics up first, as the start chain has it, then attribution.
    void StartAll()
    {
        StartAnalytics();
        AttributionManager::Initialize(false);
    }
    // Counts all af_attribution events the fake has recorded since its records were last cleared,
    // across app restarts as well.
    int AttributionEvents() const
    {
        const auto names = analytics->EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), "af_attribution"));
    }

    std::vector<AttributionMap> hubAttributions;
};

TEST_F(AttributionManagerTest, WithoutADeveloperKeyNothingStartsAndTrackingReachesNobody)
{
    // An empty key ends Initialize before the engine object is created. Hub events then have no
    // listener on the attribution side, so tracking is harmlessly ignored.
    LumafenSettings::Instance().AndroidAppsFlyerDevKey.clear();
    StartAll();
    EXPECT_EQ(AttributionManager::AttributionInstance(), nullptr);
    EXPECT_EQ(engine::Object::Find("LumafenAppsFlyerObj"), nullptr);
    LumaEventHandler::TrackEvent("level_10");
    EXPECT_TRUE(attribution->Inits().empty());
    EXPECT_TRUE(attribution->Events().empty());
}

TEST_F(AttributionManagerTest, TheStartUsesTheSettingsKeyOnceAndReportsTheDeviceId)
{
    attribution->SetDeviceId("device-7");
    StartAnalytics();
    AttributionManager::Initialize(true);
    // The repeated call finds the SDK started: there is still one init and one start.
    AttributionManager::Initialize(true);

    ASSERT_EQ(attribution->Inits().size(), 1u);
    EXPECT_EQ(attribution->Inits()[0].devKey, "AbCdEfGhIjKlMnOpQr0123");
    EXPECT_EQ(attribution->Starts(), 1);
    EXPECT_EQ(attribution->Debug(), true);
    EXPECT_EQ(attribution->TcfCollection(), true);
    engine::Object* object = engine::Object::Find("LumafenAppsFlyerObj");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    // The device id reaches analytics as a user property, sent once despite the two calls.
    EXPECT_THAT(analytics->UserProperties(), ElementsAre(std::pair<std::string, std::string>("AppsFlyerId", "device-7")));
}

struct ConversionCase {
    const char* name;
    const char* data;
    // Announcements the hub is expected to make; empty means that it stays silent.
    std::vector<AttributionMap> hub;
    const char* storedCampaign; // nothing: not stored
    int attributionEvents;
};

// The rows differ in who gets told. A first launch informs the hub, stores the campaign and sends
// the event. Data that isn't a first launch skips the hub but does the other two. Unparsable data
// does nothing. A missing or null field reaches the hub as the text "null", whereas the stored
// campaign becomes "organic". The "ad" entry is filled from adgroup_id.
const ConversionCase kConversions[] = {
    {"first launch from a campaign", R"({"is_first_launch":true,"campaign":"c1","adgroup_id":"a9"})",
     {{{"campaign", "c1"}, {"adset", "null"}, {"ad", "a9"}}}, "c1", 1},
    {"organic first launch", R"({"is_first_launch":true,"af_status":"Organic","campaign":null})",
     {{{"campaign", "null"}, {"adset", "null"}, {"ad", "null"}}}, "organic", 1},
    {"first data that is not the first launch", R"({"is_first_launch":false,"campaign":"c3","adset":"s1"})", {},
     "c3", 1},
    {"data that is not JSON", R"({"is_first_launch":tru)", {}, nullptr, 0},
};

TEST_F(AttributionManagerTest, TheFirstConversionDataSetsTheInstallCampaign)
{
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.name);
        // A stored campaign marks the install as already attributed, so it has to go for the next
        // row to count as a new install.
        PlayerPrefs::DeleteKey(LumafenAppsFlyerObj::CampaignKey);
        hubAttributions.clear();
        analytics->ClearRecords();
        RestartApp();
        // Subscribed again because the restart drops the hub's listeners, including the one from
        // SetUp.
        LumaEventHandler::OnAttributionEvent.Subscribe([this](const AttributionMap& map) { hubAttributions.push_back(map); });
        StartAll();

        ASSERT_TRUE(attribution->DeliverConversionData(c.data));
        EXPECT_EQ(hubAttributions, c.hub);
        EXPECT_EQ(PlayerPrefs::HasKey(LumafenAppsFlyerObj::CampaignKey), c.storedCampaign != nullptr);
        if (c.storedCampaign) {
            EXPECT_EQ(PlayerPrefs::GetString(LumafenAppsFlyerObj::CampaignKey), c.storedCampaign);
        }
        EXPECT_EQ(AttributionEvents(), c.attributionEvents);
    }
}

TEST_F(AttributionManagerTest, TheAttributionEventCarriesTheCampaignAndIsSentOncePerInstall)
{
    StartAll();
    attribution->DeliverConversionData(R"({"is_first_launch":true,"campaign":"c1","adgroup_id":"a9"})");
    EXPECT_THAT(OwnParameters("af_attribution"),
                ElementsAre(TextParam("campaign", "c1"), TextParam("adset", "null"), TextParam("ad", "a9")));

    // The campaign key is deliberately kept this time, which makes this a later launch of the same
    // install.
    RestartApp();
    StartAll();
    attribution->DeliverConversionData(R"({"is_first_launch":false,"campaign":"c5"})");
    // The analytics records were not cleared, so 1 is the total of both launches. The new data
    // neither sends a second event nor replaces c1 with c5.
    EXPECT_EQ(AttributionEvents(), 1);
    EXPECT_EQ(PlayerPrefs::GetString(LumafenAppsFlyerObj::CampaignKey), "c1");
}

TEST_F(AttributionManagerTest, HubEventsReachTheAttributionSdk)
{
    // The country is read when the ad event is tracked and ends up in the additional revenue
    // values below. It is changed from DE before the checks, since a failing ASSERT would leave
    // the test early.
    engine::Application::SetCountry("DE");
    StartAll();
    LumaEventHandler::TrackEvent("level_10");
    LumaEventHandler::TrackRevenueEvent("aeo_troas", "USD", 0.015);
    LumaEventHandler::AdTrackEvent("unit-1", "INTER", 0.0042, "network-x", "Level_Success");
    engine::Application::SetCountry("US");

    using Event = platform::FakeAttributionService::Event;
    // Revenue events travel as ordinary events with the amount as text, "0.015". Ad revenue takes
    // a separate call that keeps the amount as a double.
    EXPECT_THAT(attribution->Events(),
                ElementsAre(Event{"level_10", {}},
                            Event{"aeo_troas", {{"af_currency", "USD"}, {"af_revenue", "0.015"}}}));
    const auto revenues = attribution->Revenues();
    ASSERT_EQ(revenues.size(), 1u);
    const auto& revenue = revenues[0];
    EXPECT_EQ(revenue.data, (platform::AdRevenueData{"network-x", platform::MediationNetwork::MaxMediation, "USD", 0.0042}));
    EXPECT_EQ(revenue.additional, (platform::AttributionValues{
                                      {"country", "DE"}, {"ad_unit", "unit-1"}, {"ad_type", "INTER"},
                                      {"placement", "Level_Success"}}));
}

TEST_F(AttributionManagerTest, AStartAfterTheObjectIsGoneSendsEachHubEventOnce)
{
    StartAll();
    // Destroying the object must also end its hub subscriptions. If they stayed, the new object
    // would listen alongside the old one and the two events below would be counted as four.
    engine::Object::Destroy(engine::Object::Find("LumafenAppsFlyerObj"));
    StepFrames(1);
    AttributionManager::Initialize(false);
    ASSERT_NE(AttributionManager::AttributionInstance(), nullptr);

    LumaEventHandler::TrackEvent("level_10");
    LumaEventHandler::TrackRevenueEvent("aeo_troas", "USD", 0.015);
    LumaEventHandler::AdTrackEvent("unit-1", "INTER", 0.0042, "network-x", "Level_Success");
    EXPECT_EQ(attribution->Events().size(), 2u);
    EXPECT_EQ(attribution->Revenues().size(), 1u);
}

TEST_F(AttributionManagerTest, TheCampaignOfADeferredLinkIsTheOneTheHubWasTold)
{
    struct LinkCase {
        const char* query;
        const char* campaign;
    };
    // Covers decoding of the query. Both %20 and + become a space, %3D becomes an equals sign, and
    // just the first equals sign splits name from value, so x=y survives unescaped. An invalid
    // escape such as %zz is kept as written.
    const LinkCase kLinks[] = {
        {"campaign=summer%20sale&adset=s&ad=a", "summer sale"},
        {"campaign=spring+sale", "spring sale"},
        {"campaign=x%3Dy", "x=y"},
        {"campaign=x=y&adset=s", "x=y"},
        {"campaign=c%zz&adset=s", "c%zz"},
        {"adset=s", "null"},
    };
    auto fb = std::make_shared<Lumafen::FacebookPlatform>();
    for (const auto& c : kLinks) {
        SCOPED_TRACE(c.query);
        hubAttributions.clear();
        // The callback both tells the hub and stores the link. Nothing is deleted between rows, so
        // each link has to replace the one before.
        fb->DeepLinkCallback({std::string("analysis://authority?") + c.query, "u", ""});
        ASSERT_EQ(hubAttributions.size(), 1u);
        EXPECT_EQ(hubAttributions[0].at("campaign"), c.campaign);
        // The hub is told "null" for a link without a campaign, while GetCampaign reports the same
        // case as "organic".
        const std::string expected = std::string(c.campaign) == "null" ? "organic" : c.campaign;
        EXPECT_EQ(AttributionManager::GetCampaign(), expected);
    }
}

struct CampaignCase {
    const char* name;
    const char* deepLink; // nothing: none stored
    const char* attributionCampaign;
    const char* expected;
};

TEST_F(AttributionManagerTest, TheCampaignPrefersTheDeferredLink)
{
    // A stored link wins by being there, not by naming a campaign: the second row yields "organic"
    // although attribution has c1. The fragment after # is not part of the value, so c4#top gives
    // c4.
    const CampaignCase cases[] = {
        {"link and attribution", "analysis://authority?adset=s&campaign=c2&ad=a", "c1", "c2"},
        {"link without a campaign", "analysis://authority?adset=s", "c1", "organic"},
        {"link with a fragment", "analysis://authority?campaign=c4#top", nullptr, "c4"},
        {"attribution only", nullptr, "c1", "c1"},
        {"nothing stored", nullptr, nullptr, "organic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are cleared first, since a null column means that nothing is stored, not that
        // the previous row's value stays.
        PlayerPrefs::DeleteKey(Lumafen::FacebookPlatform::kCampaignKey);
        PlayerPrefs::DeleteKey(LumafenAppsFlyerObj::CampaignKey);
        if (c.deepLink)
            PlayerPrefs::SetString(Lumafen::FacebookPlatform::kCampaignKey, c.deepLink);
        if (c.attributionCampaign)
            PlayerPrefs::SetString(LumafenAppsFlyerObj::CampaignKey, c.attributionCampaign);
        EXPECT_EQ(AttributionManager::GetCampaign(), c.expected);
    }
}

TEST_F(AttributionManagerTest, AnswersAfterTheObjectIsGoneAreDropped)
{
    StartAll();
    engine::Object::Destroy(engine::Object::Find("LumafenAppsFlyerObj"));
    StepFrames(1);
    // The fake can still deliver after the object is destroyed, so the answer must be ignored on
    // arrival: no campaign is stored and the hub hears nothing.
    EXPECT_TRUE(attribution->DeliverConversionData(R"({"is_first_launch":true,"campaign":"c1"})"));
    EXPECT_FALSE(PlayerPrefs::HasKey(LumafenAppsFlyerObj::CampaignKey));
    EXPECT_TRUE(hubAttributions.empty());
}

} // namespace
} // namespace sdktest
