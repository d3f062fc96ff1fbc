/*
 * Checks which ad strategies a back end picks from remote configuration values, and how it behaves
 * from start to show. Each test sets remote entries on the fixture's fakes, calls StartAds and
 * then reads the back end, the recorded SDK calls, the analytics events or the log. Remote values
 * must be set before the start, because the strategies are chosen from them there. Tests that
 * start more than once call ResetAdsStatics first, since ad state is static and would otherwise
 * carry over from the previous start.
 */
#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/BannerAds.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/InterstitialAdsCsv1.h"
#include "sdk/ads/InterstitialAdsCsv7.h"
#include "sdk/ads/InterstitialAdsCsv7_2.h"
#include "sdk/ads/InterstitialAdsCsv7_3.h"
#include "sdk/ads/LumafenMaxAdsImpl.h"
#include "sdk/ads/RewardedAdsCsv1.h"
#include "sdk/ads/RewardedAdsCsv3.h"
#include "sdk/ads/RewardedAdsCsv7.h"
#include "sdk/ads/RewardedAdsCsv8.h"
#include "sdk/core/LumafenSettings.h"
#include "tests/sdk/support/AdsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::AdManager;
using Lumafen::LumafenMaxAdsImpl;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

using MaxAdsBackendTest = AdsProcess;

// Turns the chosen rewarded strategy into a short text for comparison. The first accessor that
// answers decides, and "none" means that no rewarded strategy exists.
std::string RewardedName(const LumafenMaxAdsImpl& ads)
{
    if (ads.RewardedCsv1())
        return "csv1";
    if (ads.RewardedCsv3())
        return "csv3";
    if (ads.RewardedCsv7())
        return "csv7";
    if (ads.RewardedCsv8())
        return "csv8";
    return "none";
}

// Csv1 has an accessor of its own, while the waterfall variants share Interstitial() and are told
// apart by their dynamic type. A null pointer fails each cast, so a back end without an
// interstitial strategy ends at "none".
std::string InterstitialName(const LumafenMaxAdsImpl& ads)
{
    if (ads.InterstitialCsv1())
        return "csv1";
    // The variants derive from the plain waterfall, so the most derived is asked first.
    if (dynamic_cast<Lumafen::InterstitialAdsCsv7_3*>(ads.Interstitial()))
        return "csv7_3";
    if (dynamic_cast<Lumafen::InterstitialAdsCsv7_2*>(ads.Interstitial()))
        return "csv7_2";
    if (dynamic_cast<Lumafen::InterstitialAdsCsv7*>(ads.Interstitial()))
        return "csv7";
    return "none";
}

// One row of the selection table: the remote entries to start with and the two strategy names
// expected from them. Both names are checked in each row, so a key for one format that disturbs
// the other format is noticed too.
struct StrategyCase {
    const char* name;
    platform::RemoteEntries remote;
    const char* rewarded;
    const char* interstitial;
};

// Rewarded numbers 0, 3 and 5 all end at csv3, as does a missing value; only 7 and 8 select
// something else here. Interstitial logic 2 and 3 select variants, and 9 falls back to plain csv7.
// The two single-ad switches beat the numbers: 8 together with the rewarded switch gives csv1, not
// csv8.
const StrategyCase kStrategyCases[] = {
    {"no remote values", {}, "csv3", "csv7"},
    {"rewarded 3", {{"rewarded_ad_cs_config", "3"}}, "csv3", "csv7"},
    {"rewarded 5", {{"rewarded_ad_cs_config", "5"}}, "csv3", "csv7"},
    {"rewarded 0", {{"rewarded_ad_cs_config", "0"}}, "csv3", "csv7"},
    {"rewarded 7", {{"rewarded_ad_cs_config", "7"}}, "csv7", "csv7"},
    {"rewarded 8", {{"rewarded_ad_cs_config", "8"}}, "csv8", "csv7"},
    {"single rewarded whatever the number", {{"rewarded_ad_cs_config", "8"}, {"ads_single_rewarded_test", "true"}},
     "csv1", "csv7"},
    {"single interstitial whatever the logic", {{"interstitial_logic_config", "3"}, {"ads_single_interstitial_test", "true"}},
     "csv3", "csv1"},
    {"interstitial logic 2", {{"interstitial_logic_config", "2"}}, "csv3", "csv7_2"},
    {"interstitial logic 3", {{"interstitial_logic_config", "3"}}, "csv3", "csv7_3"},
    {"interstitial logic 9", {{"interstitial_logic_config", "9"}}, "csv3", "csv7"},
    {"the day configuration wins over the logic key",
     {{"interstitial_logic_config", "3"}, {"inter_config_with_lifecycle", R"([{"day":0,"config":{"logic":2,"size":4}}])"}},
     "csv3", "csv7_2"},
    {"a malformed day configuration falls back to the logic key",
     {{"interstitial_logic_config", "3"}, {"inter_config_with_lifecycle", "[{"}}, "csv3", "csv7_3"},
};

TEST_F(MaxAdsBackendTest, StrategiesFollowTheRemoteKeys)
{
    for (const auto& c : kStrategyCases) {
        SCOPED_TRACE(c.name);
        // The order matters: old static state goes first, then a fresh fake mediation SDK becomes
        // current, then the row's remote values are set, and only then does the start read them.
        ResetAdsStatics();
        mediation = std::make_shared<platform::FakeMediationSdk>();
        platform::MediationSdk::SetCurrent(mediation);
        // The defaults are emptied so that the row's own entries decide, which the row without
        // remote values depends on.
        remote->Store().SetDefaults({});
        SetRemote(c.remote);
        LumafenMaxAdsImpl& ads = StartAds();
        EXPECT_EQ(RewardedName(ads), c.rewarded);
        EXPECT_EQ(InterstitialName(ads), c.interstitial);
    }
}

TEST_F(MaxAdsBackendTest, AutoRetryIsTurnedOffForRewardedFromStrategyFourOn)
{
    // Interstitials are listed for each number, while rewarded ads join the list from 4 on. The
    // value is compared as one text, so the order and the comma without a space count.
    const std::pair<const char*, const char*> cases[] = {{"3", "INTER"}, {"4", "INTER,REWARDED"}, {"8", "INTER,REWARDED"}};
    for (const auto& [number, formats] : cases) {
        SCOPED_TRACE(number);
        ResetAdsStatics();
        SetRemote({{"rewarded_ad_cs_config", number}});
        // The false leaves the SDK initialization uncompleted. The parameter must therefore
        // already be set by the start itself, before any completion is reported.
        StartAds({}, false);
        EXPECT_EQ(mediation->ExtraParameter("disable_auto_retry_ad_formats"), formats);
    }
    // None of the starts above had a cache unit value, so the parameter must be absent altogether
    // and not merely empty.
    EXPECT_EQ(mediation->ExtraParameter("disable_b2b_ad_unit_ids"), std::nullopt);
    ResetAdsStatics();
    SetRemote({{"disable_ads_cache_units", "u1,u2"}});
    StartAds({}, false);
    EXPECT_EQ(mediation->ExtraParameter("disable_b2b_ad_unit_ids"), "u1,u2");
}

TEST_F(MaxAdsBackendTest, StartTakesTheUnitsFromTheSettingsAndStartsEverySdk)
{
    Lumafen::AdSdkConfig config;
    // This unit has a counterpart in the settings and must be replaced by it, unlike the app-open
    // unit given next.
    config.SetInterstitialAdUnitId("given-unit");
    config.SetAppOpenAdUnitId("appopen-unit");
    LumafenMaxAdsImpl& ads = StartAds(config, false);
    const auto& settings = Lumafen::LumafenSettings::Instance();
    EXPECT_EQ(ads.Config().interstitialAdUnitId, settings.AndroidInterstitialAdUnitId);
    EXPECT_EQ(ads.Config().rewardedAdUnitId, settings.AndroidRewardedAdUnitId);
    EXPECT_EQ(ads.Config().bannerAdUnitId, settings.AndroidBannerAdUnitId);
    EXPECT_EQ(ads.Config().storeURL, settings.AndroidStoreURL);
    // Fields without a settings counterpart keep what was given.
    EXPECT_EQ(ads.Config().appOpenAdUnitId, "appopen-unit");
    EXPECT_EQ(bidding->AppId(), settings.AndroidAmazonAppId);
    EXPECT_TRUE(bidding->LoggingEnabled());
    EXPECT_THAT(bidding->RichMediaVersions(), ElementsAre("1.0", "2.0", "3.0"));
    EXPECT_EQ(mediation->CallsOf("InitializeSdk").size(), 1u);
    // The start is counted when it is asked for and the success only on completion, which this
    // test leaves out.
    EXPECT_EQ(CountEvents("ad_init_start"), 1);
    EXPECT_EQ(CountEvents("ad_init_success"), 0);
}

// With initialization left open, queries must answer false and shows must be refused. The
// callbacks fail the test when run, so a refused show may not report back to the caller either.
TEST_F(MaxAdsBackendTest, AStartThatNeverCompletesLeavesEveryAnswerFalse)
{
    LumafenMaxAdsImpl& ads = StartAds({}, false);
    Advance(120);
    EXPECT_FALSE(AdManager::IsInitialized());
    EXPECT_FALSE(ads.IsReady());
    EXPECT_FALSE(ads.IsRewardedAvailable());
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.IsAppOpenAdReady());
    EXPECT_FALSE(ads.IsBannerLoaded());
    EXPECT_FALSE(ads.ShowInterstitial("Level_Success", nullptr, [] { ADD_FAILURE(); }, 0.0f));
    EXPECT_FALSE(ads.ShowRewardedVideo("Revive", {}, nullptr, [](bool) { ADD_FAILURE(); }));
    EXPECT_FALSE(ads.ShowAppOpenAd("Open", nullptr, [] { ADD_FAILURE(); }));
    // ShowBanner returns nothing, so its effect is judged by the calls recorded below: no load and
    // no call to the native manager.
    ads.ShowBanner();
    EXPECT_THAT(mediation->CallsOf("LoadAd"), IsEmpty());
    EXPECT_THAT(manager->Calls(), IsEmpty());
    // This object is made by the ready step, as the completed start in a later test shows, so its
    // absence proves that the step has not run.
    EXPECT_EQ(engine::Object::Find("LumafenAds"), nullptr);
}

TEST_F(MaxAdsBackendTest, AHeaderBiddingFailureIsReportedAndTheStartGoesOn)
{
    // The failure is set before the start because header bidding is initialized during it. It
    // costs one catch event and one log line, yet mediation still completes and counts its
    // success.
    bidding->SetInitializeFailure("bad app id");
    engine::LogCapture log;
    StartAds();
    EXPECT_EQ(CountEvents("ad_init_catch"), 1);
    EXPECT_TRUE(log.Contains("LumaAds init error : bad app id"));
    EXPECT_EQ(CountEvents("ad_init_success"), 1);
    EXPECT_TRUE(AdManager::IsInitialized());
}

TEST_F(MaxAdsBackendTest, TheReadyStepRunsOnceAndKeepsTheAdsObjectAcrossScenes)
{
    SetRemote({{"ads_config_info", R"({"interstitial":[{"aid":"i1","ecpm":10}],"rewarded":[{"aid":"r1","ecpm":20}]})"}});
    engine::LogCapture log;
    LumafenMaxAdsImpl& ads = StartAds();
    // StartAds has already completed the initialization once, so this is a second completion. The
    // success event and the native initialize call must both stay at one.
    mediation->CompleteInitialization();
    Settle();
    EXPECT_EQ(CountEvents("ad_init_success"), 1);
    EXPECT_TRUE(log.Contains("LumaAds result  ConsentFlowUserGeography : Other"));
    EXPECT_EQ(manager->CallsOf("initialize").size(), 1u);
    EXPECT_NE(engine::Object::Find("LumafenAds"), nullptr);
    ASSERT_TRUE(ads.Floors().has_value());
    // The whole number 20 in the JSON is read as the double 20.0, and the field that the JSON
    // leaves out becomes an empty string.
    EXPECT_EQ(ads.Floors()->rewarded, (std::vector<Lumafen::AdConfigInfo>{{"r1", 20.0, ""}}));
    EXPECT_EQ(ads.RewardedCsv3()->adsInfoList, ads.Floors()->rewarded);
}

TEST_F(MaxAdsBackendTest, MalformedFloorsAreReportedAndTheStrategiesRunWithout)
{
    // The JSON is cut off inside an array. The result is no floors at all and a single crash
    // report, while both strategies are still created.
    SetRemote({{"ads_config_info", "{\"interstitial\": ["}});
    LumafenMaxAdsImpl& ads = StartAds();
    EXPECT_FALSE(ads.Floors().has_value());
    EXPECT_NE(ads.Interstitial(), nullptr);
    EXPECT_NE(ads.RewardedCsv3(), nullptr);
    EXPECT_EQ(crash->Reports().size(), 1u);
}

// An entry applies only when its day is smaller than the install day. On day 3 the entry for day 3
// does not count yet, so day 0 gives logic 2; on day 4 it counts and gives logic 3.
TEST_F(MaxAdsBackendTest, TheDayConfigurationCountsOnlyDaysStrictlyBefore)
{
    SetRemote({{"inter_config_with_lifecycle",
                R"([{"day":3,"config":{"logic":3,"size":5}},{"day":0,"config":{"logic":2,"size":4}}])"}});
    const std::pair<int, int> cases[] = {{1, 2}, {3, 2}, {4, 3}, {9, 3}};
    for (const auto& [installDay, logic] : cases) {
        SCOPED_TRACE(installDay);
        // The start date is install day 1, so day 4 is reached by adding three days.
        SetLocalNow(StartLocal().AddDays(installDay - 1), StartOffsetHours);
        const auto config = LumafenMaxAdsImpl::ResolveInterConfig();
        ASSERT_TRUE(config.has_value());
        EXPECT_EQ(config->logic, logic);
    }
    // An empty text, an empty list and a JSON null all mean no configuration and are not errors.
    // Only the text that cannot be parsed is reported.
    const std::pair<const char*, bool> absent[] = {{"", false}, {"[]", false}, {"null", false}, {"{", true}};
    for (const auto& [text, reported] : absent) {
        SCOPED_TRACE(text);
        // The records are cleared for each text, so the count below belongs to that text alone.
        crash->ClearRecords();
        SetRemote({{"inter_config_with_lifecycle", text}});
        EXPECT_EQ(LumafenMaxAdsImpl::ResolveInterConfig(), std::nullopt);
        EXPECT_EQ(crash->Reports().size(), reported ? 1u : 0u);
    }
}

TEST_F(MaxAdsBackendTest, NativeCallbacksAreRoutedByNameOnTheMainThread)
{
    StartAds();
    std::vector<std::string> seen;
    Lumafen::BannerAds::mOnBannerAdClickedEvent.Subscribe([&](const std::string& json) { seen.push_back("banner " + json); });
    Lumafen::InterstitialAds::mOnInterstitialAdRevenuePaidEvent.Subscribe(
        [&](const std::string& json) { seen.push_back("inter " + json); });
    // The events are fired from another thread. Fire must find a listener for the name, but
    // subscribers may not run until Settle has processed the main thread, which is why the list is
    // still empty in between.
    ASSERT_TRUE(manager->Fire("OnLumaBannerAdClickedEvent", "{}", std::nullopt, platform::AnswerThread::Other));
    ASSERT_TRUE(manager->Fire("OnLumaMaxAdRevenuePaidEvent", "{\"revenue\":0}", std::nullopt,
                              platform::AnswerThread::Other));
    EXPECT_THAT(seen, IsEmpty());
    Settle();
    EXPECT_THAT(seen, ElementsAre("banner {}", "inter {\"revenue\":0}"));
}

// The hide is marked at time 0 with a cap of 30. At 10 the placement is held back, while another
// placement is not; at 31, after 10 and 21 more, the cap has run out.
TEST_F(MaxAdsBackendTest, APlacementCapHoldsOnlyThatPlacement)
{
    Lumafen::AdSdkConfig config;
    config.SetFrequencyCappingForPlacements({{"Level_Success", 30.0f}});
    LumafenMaxAdsImpl& ads = StartAds(config);
    Lumafen::Ad::MarkAdHidden("Level_Success");
    Advance(10);
    engine::LogCapture log;
    EXPECT_FALSE(ads.ShowInterstitial("Level_Success", nullptr, nullptr, 0.0f));
    EXPECT_TRUE(log.Contains("placement Level_Success in capping "));
    log.Clear();
    ads.ShowInterstitial("Daily_Success", nullptr, nullptr, 0.0f);
    // Only the log is checked here, because it tells a refusal by the cap from a refusal for some
    // other reason.
    EXPECT_FALSE(log.Contains("in capping"));
    Advance(21);
    ads.ShowInterstitial("Level_Success", nullptr, nullptr, 0.0f);
    EXPECT_FALSE(log.Contains("in capping"));
}

TEST_F(MaxAdsBackendTest, AppOpenInterstitialsAreNeverShown)
{
    LumafenMaxAdsImpl& ads = StartAds();
    // The callback fails the test when run, so the refusal must come through the return value
    // alone.
    EXPECT_FALSE(ads.ShowAppOpenInterstitial("Open", nullptr, [] { ADD_FAILURE(); }, 0.0f));
    // No app-open unit comes from the settings.
    EXPECT_EQ(ads.AppOpen(), nullptr);
    EXPECT_FALSE(AdManager::ShowAppOpenAd("Open"));
}

} // namespace
} // namespace sdktest
