/*
 * Checks where two variants of the waterfall with a separate base-unit loader differ: when the
 * loader starts, how it backs off and what state a show reports. Both keep floor fills in
 * lumaAdsList and the loader's fills in safeAdList. Csv7_2 starts with the loader and lets the
 * waterfall join after the first fill; Csv7_3 starts the waterfall on the base unit and turns the
 * loader on after the first failed climb. Loads are answered by unit name, so the order of the
 * answers steers both request chains.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAdsCsv7_2.h"
#include "sdk/ads/InterstitialAdsCsv7_3.h"
#include "tests/sdk/ads/InterstitialProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using engine::PlayerPrefs;
using Lumafen::AdsImpl;
using Lumafen::DefaultUnitWaterfall;
using Lumafen::InterstitialAdsCsv7_2;
using Lumafen::InterstitialAdsCsv7_3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace sdktest {
namespace {

constexpr const char* kBase = "base";

class InterstitialVariants : public InterstitialProcess {
protected:
    template <class Strategy> Strategy& Start(bool withFloors = true)
    {
        // Static, because the strategy is given a pointer to the list and stays in the fixture
        // after this function returns.
        static const auto floors = Floors();
        strategy = std::make_unique<Strategy>(kBase, "", withFloors ? &floors : nullptr, std::nullopt);
        // Lets the first request go out before the test looks at the waiting loads.
        Frame();
        return static_cast<Strategy&>(*strategy);
    }
    // Valid after a Start with one of the two variants, both of which derive from
    // DefaultUnitWaterfall.
    DefaultUnitWaterfall& Waterfall() { return static_cast<DefaultUnitWaterfall&>(*strategy); }
    int Count(const std::string& unit) const
    {
        const auto pending = ads->PendingLoads();
        return static_cast<int>(std::count(pending.begin(), pending.end(), unit));
    }
    // Shows the best ad and answers the show with `steps`; the dismiss calls are counted in `dismissed`.
    void ShowAnswered(const std::vector<ShowStep>& steps)
    {
        ASSERT_TRUE(strategy->ShowInterstitial("Level_Success", nullptr, [this] { ++dismissed; }, 0.0f));
        FramesUntilShown();
        AnswerShow(steps);
        Frame();
    }
    // Counts the "Success" results in analytics, separately from the callback counter; the two
    // differ when a hide follows a resume.
    int Dismissals() const
    {
        const auto results = ParamOf("ad_result", "ad_result");
        return static_cast<int>(std::count(results.begin(), results.end(), "Success"));
    }
    int dismissed = 0;
};

TEST_F(InterstitialVariants, TheEagerVariantStartsItsWaterfallFromTheFirstDefaultFill)
{
    Start<InterstitialAdsCsv7_2>();
    EXPECT_THAT(ads->PendingLoads(), ElementsAre(kBase)) << "only the default loader asks after a fresh install";
    EXPECT_THAT(ParamOf("ad_request", "request_type"), ElementsAre("10-0"));
    // Read before the fill, because the fill sets off the loader's next request. The cached ad has
    // to carry the key of the request that brought it.
    const std::string defaultKey = Waterfall().safeRequestKey;

    FillLoad(kBase, 0.003);
    ASSERT_EQ(Waterfall().safeAdList.size(), 1u);
    EXPECT_EQ(Waterfall().safeAdList[0].requestKey, defaultKey);
    EXPECT_EQ(Waterfall().safeAdList[0].requestType, "10-0");
    // One fill sets off two requests: the loader's second "10-0" and the waterfall's first, "1_0".
    EXPECT_THAT(ParamOf("ad_request", "request_type"), ElementsAre("10-0", "10-0", "1_0"));
    // Floors are prices per thousand, so 0.003 counts as 3, and 2 is the highest floor not above
    // it.
    EXPECT_EQ(Count("f2"), 1) << "the best fill 0.003 reaches the floor 2";
    EXPECT_EQ(Count(kBase), 1) << "the loader asks again beside the waterfall";
    EXPECT_NE(Waterfall().requestKey, Waterfall().safeRequestKey);
}

TEST_F(InterstitialVariants, TheEagerLoaderStopsWhenBothCachesHoldThree)
{
    auto& w = Start<InterstitialAdsCsv7_2>();
    // After the three fills the default cache holds two ads and the waterfall's cache one. The
    // 0.0025 from f2 counts as 2.5, which 4 is the first floor to beat.
    FillLoad(kBase, 0.003);
    FillLoad("f2", 0.0025);  // climbs to f4
    FillLoad(kBase, 0.003);
    // Opened after the fills, so the line found below comes from the explicit launch.
    engine::LogCapture log;
    w.LaunchSafeProcess();
    EXPECT_EQ(w.lumaAdsList.size(), 1u);
    EXPECT_EQ(w.safeAdList.size(), 2u);
    EXPECT_TRUE(log.Contains("Stop load default ad, total cache size: 3"));
}

TEST_F(InterstitialVariants, DefaultLoaderFailuresBackOffByVariant)
{
    struct Case { const char* name; bool lazy; std::vector<int> delays; };
    // Both double from 2 s, but the eager loader goes on to 64 while the lazy one stops at 16.
    const Case kCases[] = {{"eager", false, {2, 4, 8, 16, 32, 64, 64}}, {"lazy", true, {2, 4, 8, 16, 16}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.lazy) {
            auto& w = Start<InterstitialAdsCsv7_3>(false);
            // The lazy loader is off at the start. With no failed climb to turn it on, the flag is
            // set and the loader launched by hand.
            w.shouldLaunchSafeProgress = true;
            w.LaunchSafeProcess();
        } else {
            Start<InterstitialAdsCsv7_2>(false);
        }
        for (int delay : c.delays) {
            SCOPED_TRACE(delay);
            FailLoad(kBase);
            // Looks 0.1 s before the delay ends and 0.1 s after it, so a retry that comes too
            // early fails as well as one that comes too late.
            Wait(delay - 0.1);
            EXPECT_THAT(ads->PendingLoads(), IsEmpty());
            Wait(0.2);
            EXPECT_EQ(Count(kBase), 1);
        }
        EXPECT_EQ(LastParam("ad_request_failed", "request_type"), "10-0");
        RestartAds();
    }
}

TEST_F(InterstitialVariants, ANoAdShowReportsWhetherABaseRetryIsWaiting)
{
    auto& lazy = Start<InterstitialAdsCsv7_3>();
    EXPECT_EQ(WaitingUnit(), kBase) << "before the loader is on the base unit is a waterfall unit";
    EXPECT_EQ(lazy.loadState, Lumafen::LoadState::BASE);
    EXPECT_EQ(lazy.GetLoadState(), "BASE");
    FailLoad(kBase);
    // Nothing is cached, so the show is refused. It reports "Wait" because the failed base load
    // has a retry pending.
    EXPECT_FALSE(lazy.ShowInterstitial("Level_Success", nullptr, nullptr, 0.0f));
    EXPECT_EQ(LastParam("ad_result", "ad_load_state"), "Wait");
    EXPECT_EQ(LastParam("interstitial_ad_trigger", "ad_load_state"), "Wait");
    // Just past the first delay of 2 s.
    Wait(2.1);
    EXPECT_EQ(lazy.GetLoadState(), "BASE") << "the retry has gone out";
    RestartAds();

    auto& eager = Start<InterstitialAdsCsv7_2>(false);
    // The loader's base load is out here, yet the state reported is "Stop": without floors no
    // waterfall has begun.
    EXPECT_FALSE(eager.ShowInterstitial("Level_Success", nullptr, nullptr, 0.0f));
    EXPECT_EQ(LastParam("ad_result", "ad_load_state"), "Stop");
}

TEST_F(InterstitialVariants, TheLazyLoaderStartsAtTheFirstFailedClimb)
{
    auto& w = Start<InterstitialAdsCsv7_3>();
    FillLoad(kBase, 0.003);
    ASSERT_EQ(w.safeAdList.size(), 1u) << "a base fill of the waterfall goes to the default cache";
    EXPECT_FALSE(w.shouldLaunchSafeProgress);
    // The base fill counts as 3, so the climb asks for 4.
    EXPECT_EQ(WaitingUnit(), "f4");
    FailLoad("f4");
    EXPECT_TRUE(w.shouldLaunchSafeProgress);
    // One ad cached: the loader needs an empty default cache, so it waits; the next cycle comes 2 s later.
    EXPECT_THAT(ads->PendingLoads(), IsEmpty());
    // Covers the 2 s pause before the next cycle, which starts on the highest floor within 3,
    // namely 2.
    Wait(2.1);
    EXPECT_EQ(WaitingUnit(), "f2");
    // From now on a base-unit answer is the loader's.
    FailLoad("f2");
    // The plain waterfall asks the base unit after such a failure. Here the cached 0.003 gives the
    // climb a starting point, and 4 is again the first floor above it.
    EXPECT_EQ(LastParam("ad_request", "request_config"), "f4_") << "a failed WIN climbs from the default revenue";
}

TEST_F(InterstitialVariants, AHideAfterTheResumeClosedTheAdReportsAgainButDismissesOnce)
{
    Start<InterstitialAdsCsv7_3>();
    FillLoad(kBase, 0.003);
    // Without the Hidden step the ad still counts as on screen when the app resumes.
    ShowAnswered({ShowStep::Displayed, ShowStep::RevenuePaid});
    Lumafen::Ad::OnApplicationResume();
    Wait(0.6);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Dismissals(), 1);
    AnswerShow({ShowStep::Hidden});
    Frame();
    EXPECT_EQ(dismissed, 1);
    // The late hide sends a second "Success" result but does not run the callback again, so a
    // change to the close path has to treat the two separately.
    EXPECT_EQ(Dismissals(), 2);
}

TEST_F(InterstitialVariants, ARevenueFromTheIgnoredNetworkIsNotCountedAndTheHideStillClosesTheAd)
{
    Start<InterstitialAdsCsv7_3>();
    Fill fill;
    fill.revenue = 0.003;
    fill.networkName = "QuindoAds";
    ASSERT_TRUE(ads->AnswerLoad(kBase, fill));
    Frame();
    // Taken between the fill and the show, so the comparison below covers the show's revenue
    // alone.
    const size_t revenues = ParamOf("ad_impression", "ad_unit_id").size();
    ShowAnswered({ShowStep::Displayed, ShowStep::RevenuePaid});
    // Nothing is remembered for the ignored revenue, so the hide that follows has to close the ad
    // without this record.
    EXPECT_FALSE(strategy->cachedInterAdInfo);
    EXPECT_EQ(ParamOf("ad_impression", "ad_unit_id").size(), revenues);
    AnswerShow({ShowStep::Hidden});
    Wait(0.1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(AdsImpl::AdShown);
}

TEST_F(InterstitialVariants, TheDefaultHistoryIsReadBeforeARestartedRunWritesIt)
{
    for (int i = 0; i < 3; ++i)
        PlayerPrefs::SetFloat("history_max_INTER_revenue_" + std::to_string(i) + "_df",
                              std::vector<float>{0.002f, 0.010f, 0.004f}[i]);
    Start<InterstitialAdsCsv7_2>(false);
    FillLoad(kBase, 0.003);
    std::vector<float> stored;
    for (int i = 0; i < 3; ++i)
        stored.push_back(PlayerPrefs::GetFloat("history_max_INTER_revenue_" + std::to_string(i) + "_df"));
    // Index 0 is the oldest value: the fill pushes out 0.002 and appends 0.003. Had the run
    // written before reading, 0.010 and 0.004 would be lost.
    EXPECT_THAT(stored, ElementsAre(0.010f, 0.004f, 0.003f));
}

TEST_F(InterstitialVariants, EachVariantNamesItselfInTheUserProperty)
{
    Start<InterstitialAdsCsv7_2>();
    RestartAds();
    Start<InterstitialAdsCsv7_3>();
    std::vector<std::string> versions;
    // The analytics record survives RestartAds, so the names of both runs are found, in the order
    // they were set.
    for (const auto& [name, value] : analytics->UserProperties())
        if (name == "interstitial_ad_version")
            versions.push_back(value);
    EXPECT_THAT(versions, ElementsAre("csv7.2", "csv7.3"));
}

} // namespace
} // namespace sdktest
