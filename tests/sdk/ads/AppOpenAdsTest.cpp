/*
 * Plays the life of an app-open ad through the real back end on top of a simulated mediation
 * service: load, fill, show, close and reload, with failed loads and the frequency cap in between.
 * Requests go in through AdManager, the tests send the mediation events by hand, and time passes
 * only through Advance. An ad has to be filled before each show, as a show uses it up and its
 * close starts the next load.
 */
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/AppOpenAds.h"
#include "sdk/ads/LumafenMaxAdsImpl.h"
#include "tests/sdk/support/AdsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::AdManager;
using platform::MediationEventKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

constexpr platform::MediationFormat kAppOpen = platform::MediationFormat::AppOpen;
const std::string kUnit = "appopen-unit";

class AppOpenAdsTest : public AdsProcess {
protected:
    // The back end with an app-open unit and a global cap.
    Lumafen::AppOpenAds& Start(float capSeconds = 0.0f)
    {
        Lumafen::AdSdkConfig config;
        config.SetAppOpenAdUnitId(kUnit);
        config.SetFrequencyCapping(capSeconds);
        Lumafen::LumafenMaxAdsImpl& ads = StartAds(config);
        return *ads.AppOpen();
    }
    // True while the mediation service has an unanswered load for the unit, which is how the tests
    // see whether a retry has begun.
    bool Loading() const
    {
        const auto loading = mediation->Loading(kAppOpen);
        return std::find(loading.begin(), loading.end(), kUnit) != loading.end();
    }
    void FillAd()
    {
        platform::MediationAdInfo info;
        info.NetworkName = "TestNet";
        info.Revenue = 0.01;
        // A failed ASSERT leaves only this helper, not the calling test, so the test's later
        // checks may fail as well.
        ASSERT_TRUE(mediation->Fill(kAppOpen, kUnit, info));
        Settle();
    }
    int AppOpenLoads() const
    {
        const auto loads = mediation->CallsOf("LoadAd");
        // The recorded LoadAd calls cover other formats too; the first argument names the format.
        return static_cast<int>(std::count_if(loads.begin(), loads.end(), [](const auto& c) { return c.args[0] == "appopen"; }));
    }
    void Send(MediationEventKind kind)
    {
        mediation->Send(kAppOpen, kUnit, kind);
        Settle();
    }
};

TEST_F(AppOpenAdsTest, FailedLoadsBackOffUpToSixtyFourSeconds)
{
    Start();
    ASSERT_TRUE(Loading());
    // The wait doubles from 2 s and stops growing at 64 s, which the repeated last value checks.
    for (const double wait : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        SCOPED_TRACE(wait);
        ASSERT_TRUE(mediation->FailLoad(kAppOpen, kUnit));
        Settle();
        // Looks 0.1 s before and 0.1 s after the retry is due: for a wait of 2 s, nothing loads at
        // 1.9 s and the load is running at 2.1 s.
        Advance(wait - 0.1);
        EXPECT_FALSE(Loading());
        Advance(0.2);
        EXPECT_TRUE(Loading());
    }
    // A fill resets the count: the next failure waits 2 s again.
    FillAd();
    ASSERT_TRUE(AdManager::ShowAppOpenAd("Open", nullptr, nullptr));
    // The close starts a new load, which gives the next FailLoad something to fail.
    Send(MediationEventKind::Hidden);
    ASSERT_TRUE(mediation->FailLoad(kAppOpen, kUnit));
    Settle();
    Advance(2.1);
    EXPECT_TRUE(Loading());
}

TEST_F(AppOpenAdsTest, AShowCallsItsHandlerOnceHoweverManyClosesArrive)
{
    Lumafen::AppOpenAds& appOpen = Start();
    FillAd();
    int dismissed = 0;
    analytics->ClearRecords();
    ASSERT_TRUE(AdManager::ShowAppOpenAd("Open", nullptr, [&] { ++dismissed; }));
    EXPECT_EQ(mediation->CallsOf("ShowAd").back().args[0], "appopen");
    Send(MediationEventKind::Displayed);
    EXPECT_TRUE(Lumafen::AdsImpl::AdShown);
    Send(MediationEventKind::Hidden);
    // The show is already closed, so this repeated close and the late failure must not call the
    // handler, report or reload again. The count stays at two loads: the one at the start and the
    // one after the first close.
    Send(MediationEventKind::Hidden);
    Send(MediationEventKind::DisplayFailed);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
    EXPECT_TRUE(appOpen.showingRequestKey.empty());
    // One reload, one close report.
    EXPECT_EQ(AppOpenLoads(), 2);
    EXPECT_EQ(CountEvents("ad_result"), 1);
    EXPECT_TRUE(Loading());

    // A failed display closes the next show once too.
    FillAd();
    ASSERT_TRUE(AdManager::ShowAppOpenAd("Open", nullptr, [&] { ++dismissed; }));
    // Here the failure comes first and the close late. The failure alone ends the show, taking the
    // count from 1 to 2.
    Send(MediationEventKind::DisplayFailed);
    Send(MediationEventKind::Hidden);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(AppOpenAdsTest, ANotReadyShowIsReportedAsNoAd)
{
    // The first load is still unanswered at this point, so there is no ad to show and the handler
    // must not run.
    Start();
    EXPECT_FALSE(AdManager::ShowAppOpenAd("Open", nullptr, [] { ADD_FAILURE(); }));
    EXPECT_THAT(OwnParameters("ad_result"), ElementsAre(TextParam("ad_format", "APPOPEN"), TextParam("ad_result", "NoAd"),
                                                        TextParam("ad_placement", "Open")));
}

TEST_F(AppOpenAdsTest, AfterAReturnFromTheBackgroundTheGlobalCapHolds)
{
    Start(30.0f);
    FillAd();
    int dismissed = 0;
    ASSERT_TRUE(AdManager::ShowAppOpenAd("Open", nullptr, [&] { ++dismissed; }));
    Send(MediationEventKind::Displayed);
    // The pause falls between display and close, as when the player leaves the app during the ad.
    // The handler must still run once, and the cap must still apply afterwards.
    Engine().SetApplicationPaused(true);
    Advance(5);
    Engine().SetApplicationPaused(false);
    Send(MediationEventKind::Hidden);
    EXPECT_EQ(dismissed, 1);
    // A new ad is ready before the next request, so the refusal can only come from the cap and not
    // from a missing ad.
    FillAd();
    Advance(10);
    analytics->ClearRecords();
    EXPECT_FALSE(AdManager::ShowAppOpenAd("Open", nullptr, [] { ADD_FAILURE(); }));
    EXPECT_THAT(analytics->EventNames(), ElementsAre("ad_show", "ad_result"));
    EXPECT_THAT(OwnParameters("ad_result"), ElementsAre(TextParam("ad_format", "APPOPEN"),
                                                        TextParam("ad_result", "Capping"), TextParam("ad_placement", "Open")));
    // 10 + 21 = 31 s have now passed since the close, just over the 30 s cap, so the same request
    // succeeds.
    Advance(21);
    EXPECT_TRUE(AdManager::ShowAppOpenAd("Open", nullptr, [&] { ++dismissed; }));
}

} // namespace
} // namespace sdktest
