/*
 * Takes an interstitial unit, and in the last test a rewarded unit beside it, from load to close
 * on the mediation SDK's fake. The tests ask for no load themselves: the ad object requests one,
 * Fill answers it, Show starts a show that reaches the SDK some frames later, and Send plays the
 * SDK's events. A close by the Hidden event or by the return to the app runs the dismiss callback,
 * clears AdsImpl::AdShown and starts the next load. Rewarded videos share that flag.
 */
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAdsCsv1.h"
#include "sdk/ads/RewardedAdsCsv1.h"
#include "tests/sdk/support/MediationProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lumafen::InterstitialAdsCsv1;
using platform::MediationEventKind;
using platform::MediationFormat;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

constexpr auto kInter = MediationFormat::Interstitial;
const std::string kUnit = "inter-unit";

class InterstitialAdsCsv1Test : public MediationProcess {
protected:
    bool Show(InterstitialAdsCsv1& ads, const std::string& placement = "Level_Success")
    {
        // The callback counts into the fixture, which outlives the ad objects local to a test.
        return ads.ShowInterstitialAd(placement, nullptr, [this] { ++dismissed; }, 0.0f);
    }
    // The "cache" of the last "interstitial_ad_trigger".
    int64_t TriggerCache() const
    {
        for (const auto& p : OwnParameters("interstitial_ad_trigger"))
            if (p.name == "cache")
                return std::get<int64_t>(p.value);
        // Differs from both 0 and 1, so a missing event or parameter fails the check instead of
        // passing for "not ready".
        return -1;
    }

    int dismissed = 0;
};

TEST_F(InterstitialAdsCsv1Test, AShowReportsWhetherTheAdWasReady)
{
    InterstitialAdsCsv1 ads(kUnit, "");
    EXPECT_FALSE(Show(ads));
    EXPECT_EQ(TriggerCache(), 0);
    // A superset, because the record still holds what was sent before the show. After the
    // ClearRecords below an exact list can be asked for.
    EXPECT_THAT(analytics->EventNames(), testing::IsSupersetOf({"ad_show", "ad_result", "interstitial_ad_trigger"}));

    ASSERT_TRUE(Fill(kInter, kUnit, 0.01));
    analytics->ClearRecords();
    EXPECT_TRUE(Show(ads));
    EXPECT_EQ(TriggerCache(), 1);
    // No "ad_result" at this point, unlike the refused show above.
    EXPECT_THAT(analytics->EventNames(), ElementsAre("ad_show", "interstitial_ad_trigger", "interstitial_ad_show"));
    StepFrames(2); // the delayed show
    EXPECT_THAT(ShowsOf(kInter), ElementsAre(kUnit));
    EXPECT_TRUE(Lumafen::AdsImpl::AdShown);

    Send(kInter, kUnit, MediationEventKind::Displayed);
    Send(kInter, kUnit, MediationEventKind::Hidden);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
    // The close has already requested the next ad.
    EXPECT_EQ(mediation->State(kInter, kUnit), platform::FakeMediationSdk::UnitState::Loading);
}

TEST_F(InterstitialAdsCsv1Test, FailedLoadsBackOffUpTo64SecondsAndAFillResetsThem)
{
    InterstitialAdsCsv1 ads(kUnit, "");
    // The delay doubles from 2 s; the sixth failure reaches 64 and the seventh stays there instead
    // of going to 128.
    ExpectRetriesAfter(kInter, kUnit, {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0});
    ASSERT_TRUE(Fill(kInter, kUnit, 0.01));
    EXPECT_EQ(ads.retryAttempt, 0);
}

TEST_F(InterstitialAdsCsv1Test, TheReturnToTheAppClosesTheAdOnceAndTheLateHiddenChangesNothing)
{
    InterstitialAdsCsv1 ads(kUnit, "");
    ASSERT_TRUE(Fill(kInter, kUnit, 0.01));
    ASSERT_TRUE(Show(ads));
    StepFrames(2);
    // Counted after the fill, so the one extra load below is the one the resume starts.
    const size_t loads = LoadsOf(kInter).size();
    Lumafen::Ad::OnApplicationResume();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(Lumafen::AdsImpl::AdShown);
    EXPECT_EQ(LoadsOf(kInter).size(), loads + 1);
    // Cleared so that any event sent for the late Hidden would stand out.
    analytics->ClearRecords();
    Send(kInter, kUnit, MediationEventKind::Hidden);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(LoadsOf(kInter).size(), loads + 1);
    EXPECT_THAT(analytics->EventNames(), testing::IsEmpty());
}

TEST_F(InterstitialAdsCsv1Test, ARewardedVideoAndAnInterstitialNeverCloseEachOther)
{
    InterstitialAdsCsv1 inter(kUnit, "");
    Lumafen::RewardedAdsCsv1 rewarded("rewarded-unit", "");
    ASSERT_TRUE(Fill(MediationFormat::Rewarded, "rewarded-unit", 0.02));
    ASSERT_TRUE(Fill(kInter, kUnit, 0.01));
    std::vector<bool> earned;
    ASSERT_TRUE(rewarded.ShowRewardedVideo("Revive", {}, nullptr, [&](bool e) { earned.push_back(e); }));

    // The player comes back from the video: the interstitial has nothing on screen and stays ready.
    Lumafen::Ad::OnApplicationResume();
    // Gives a close that is put off by some frames the time to happen.
    StepSeconds(1.0);
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(rewarded.IsShowing());
    EXPECT_TRUE(inter.IsInterstitialAdReady());
    EXPECT_FALSE(inter.IsShowing());
    // An interstitial's stray hidden event does not end the video either.
    Send(kInter, kUnit, MediationEventKind::Hidden);
    EXPECT_TRUE(rewarded.IsShowing());
    EXPECT_TRUE(Lumafen::AdsImpl::AdShown);

    Send(MediationFormat::Rewarded, "rewarded-unit", MediationEventKind::RewardReceived);
    Send(MediationFormat::Rewarded, "rewarded-unit", MediationEventKind::Hidden);
    // Holds one entry per callback, so a second report of the reward would fail here as well.
    EXPECT_THAT(earned, ElementsAre(true));
    EXPECT_EQ(dismissed, 0);
}

} // namespace
} // namespace sdktest
