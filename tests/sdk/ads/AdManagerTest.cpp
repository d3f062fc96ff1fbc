/*
 * Tests the static entry point for ads: what it reports while no back end runs, how it passes
 * requests on, which reward handler gets the result, and how listed campaigns lose their first
 * interstitials. The fixture supplies a fake remote config and recorded analytics, and StartAds
 * hands over a fake back end whose call list shows what got through. Much of the state is static
 * or stored in preferences, so its order matters, and the campaign cases clear their keys and
 * restart the app between runs.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FakeRemoteConfigService.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/LumafenAppsFlyerObj.h"
#include "tests/sdk/support/StartupProcess.h"
#include "tests/support/FakeAdsImpl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::PlayerPrefs;
using Lumafen::AdManager;
using Lumafen::AdsImpl;
using Lumafen::ParamMap;
using Lumafen::RewardList;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

using testsupport::FakeAdsImpl;

class AdManagerTest : public StartupProcess {
protected:
    void SetUp() override
    {
        StartupProcess::SetUp();
        platform::RemoteConfigService::SetCurrent(remote);
        StartAnalytics();
        // Starting analytics can send events of its own; clearing them lets each test compare the
        // full list of what it caused.
        analytics->ClearRecords();
    }
    void TearDown() override
    {
        StartupProcess::TearDown();
        // The fake service is taken out only after the base teardown, so it is still in place
        // while that runs.
        platform::RemoteConfigService::SetCurrent(nullptr);
    }
    // Installs the fake back end and starts the ads.
    FakeAdsImpl& StartAds()
    {
        auto backend = std::make_unique<FakeAdsImpl>();
        // The plain pointer is taken before ownership moves to AdManager. The returned reference
        // is good only as long as the manager keeps this back end.
        FakeAdsImpl* raw = backend.get();
        AdManager::CreateBackend = [&backend] { return std::move(backend); };
        AdManager::Initialize({});
        // The factory refers to a local variable of this method, so it must not stay installed
        // after the method returns.
        AdManager::CreateBackend = nullptr;
        return *raw;
    }
    void SetBlockConfig(const std::string& json) { remote->Store().SetDefaults({{"inter_block_config", json}}); }

    std::shared_ptr<platform::FakeRemoteConfigService> remote = std::make_shared<platform::FakeRemoteConfigService>();
};

TEST_F(AdManagerTest, RequestsBeforeTheAdsStartAreReportedAsNotInitialised)
{
    EXPECT_FALSE(AdManager::ShowInterstitial("Level_Success"));
    // A refused request does not call its reward handler; the false return is the only answer the
    // caller gets.
    EXPECT_FALSE(AdManager::ShowRewardedAd("Revive", {{"Bomb", 1}}, nullptr, [](bool) { ADD_FAILURE(); }));
    EXPECT_FALSE(AdManager::ShowAppOpenAd("Open"));
    // Interstitial and rewarded requests send a trigger, a show and a result, app-open requests
    // only the last two. That makes 3 + 3 + 2 events, which puts the results at the indexes 2, 5
    // and 7 used below.
    EXPECT_THAT(analytics->EventNames(), ElementsAre("interstitial_ad_trigger", "ad_show", "ad_result",
                                                     "reward_ad_trigger", "ad_show", "ad_result", "ad_show",
                                                     "ad_result"));
    const auto events = analytics->Events();
    // Leaves out the parameters about network, versions and level, so that only those particular
    // to the event are compared.
    auto own = [&](size_t index) {
        std::vector<platform::AnalyticsParameter> params;
        for (const auto& p : events[index].parameters)
            if (p.name != "network_state" && p.name != "sdk_version" && p.name != "pub_level_id"
                && p.name != "pub_mode" && p.name != "max_sdk")
                params.push_back(p);
        return params;
    };
    EXPECT_THAT(own(0), ElementsAre(TextParam("impression_scene", "Level_Success"), IntParam("cache", 0)));
    EXPECT_THAT(own(1), ElementsAre(TextParam("ad_format", "INTER"), TextParam("ad_placement", "Level_Success")));
    EXPECT_THAT(own(2), ElementsAre(TextParam("ad_format", "INTER"), TextParam("ad_result", "NotInitialize"),
                                    TextParam("ad_placement", "Level_Success")));
    EXPECT_THAT(own(5), ElementsAre(TextParam("ad_format", "REWARDED"), TextParam("ad_result", "NotInitialize"),
                                    TextParam("ad_placement", "Revive")));
    EXPECT_THAT(own(7), ElementsAre(TextParam("ad_format", "APPOPEN"), TextParam("ad_result", "NotInitialize"),
                                    TextParam("ad_placement", "Open")));
    // A late result with no request waiting must do nothing; the refused handler above would fail
    // the test if it were still kept.
    AdManager::VideoCallback(true);
}

TEST_F(AdManagerTest, TheBackEndIsMadeOnceAndWithoutOneTheAdsStayOff)
{
    // With no factory installed the ads stay off, but the attempt is not final: StartAds succeeds
    // afterwards.
    AdManager::Initialize({});
    EXPECT_FALSE(AdManager::IsInited());
    FakeAdsImpl& backend = StartAds();
    // A repeated Initialize keeps the running back end and does not initialise it again.
    AdManager::Initialize({});
    EXPECT_EQ(backend.initializes, 1);
    EXPECT_TRUE(AdManager::IsInitialized());
    EXPECT_TRUE(AdManager::ShowInterstitial("Level_Success"));
    EXPECT_THAT(backend.calls, ElementsAre("interstitial Level_Success"));
}

TEST_F(AdManagerTest, ALaterRewardedRequestTakesOverTheResult)
{
    FakeAdsImpl& backend = StartAds();
    std::vector<std::string> results;
    AdManager::ShowRewardedAd("Revive", {}, nullptr, [&](bool earned) { results.push_back(fmt::format("first {}", earned)); });
    AdManager::ShowRewardedAd("Daily", {}, nullptr, [&](bool earned) { results.push_back(fmt::format("second {}", earned)); });
    // The second request has replaced the handler of the first. This call uses that handler up, so
    // the call with false after it reaches nobody.
    backend.lastRewardCallback(true);
    backend.lastRewardCallback(false);
    EXPECT_THAT(results, ElementsAre("second true"));
}

TEST_F(AdManagerTest, ARefusedRequestLeavesTheResultOfTheShowOnScreen)
{
    FakeAdsImpl& backend = StartAds();
    std::vector<std::string> results;
    ASSERT_TRUE(AdManager::ShowRewardedAd("Revive", {}, nullptr, [&](bool e) { results.push_back(fmt::format("first {}", e)); }));
    // From here on the back end refuses, so the handler of "Daily" must not take the place of the
    // one still waiting for the "Revive" show.
    backend.refuseRewarded = true;
    EXPECT_FALSE(AdManager::ShowRewardedAd("Daily", {}, nullptr, [&](bool e) { results.push_back(fmt::format("refused {}", e)); }));
    backend.lastRewardCallback(true);
    EXPECT_THAT(results, ElementsAre("first true"));
}

TEST_F(AdManagerTest, TheBannerWishIsKeptBeforeTheAdsStart)
{
    // The wish is held in a static flag, so it can be set while there is no back end to show
    // anything.
    AdManager::ShowBanner();
    EXPECT_TRUE(AdsImpl::IsBannerShown);
    AdManager::HideBanner();
    EXPECT_FALSE(AdsImpl::IsBannerShown);

    FakeAdsImpl& backend = StartAds();
    // With banners switched off, the wish is still noted but nothing reaches the back end, so the
    // call list holds only the later pair.
    backend.bannerEnabled = false;
    AdManager::ShowBanner();
    EXPECT_TRUE(AdsImpl::IsBannerShown);
    backend.bannerEnabled = true;
    AdManager::ShowBanner();
    AdManager::HideBanner();
    EXPECT_THAT(backend.calls, ElementsAre("show banner", "hide banner"));
}

// One campaign set-up and what should come of it. A null campaign means that none is stored, as
// for an organic install.
struct BlockCase {
    const char* name;
    const char* config;
    const char* campaign;
    int requests;
    int blocked; // the first `blocked` requests are lost
    int counter; // the stored counter afterwards; -1 unset
    bool reported;
};

// In the c2 case the second entry applies: of 6 requests the first 5 are lost, the counter ends at
// 5 and the sixth goes through. Campaigns are compared with case, and without a match the counter
// is not written at all.
const BlockCase kBlocks[] = {
    {"listed campaign", R"([{"campaign":"c1","block_num":2}])", "c1", 3, 2, 2, false},
    {"organic install", R"([{"campaign":"c1","block_num":2}])", nullptr, 3, 0, -1, false},
    {"second of two entries", R"([{"campaign":"c1","block_num":2},{"campaign":"c2","block_num":5}])", "c2", 6, 5, 5,
     false},
    {"campaign differs in case", R"([{"campaign":"C1","block_num":2}])", "c1", 2, 0, -1, false},
    {"entry without a campaign", R"([{"campaign":"","block_num":2}])", nullptr, 2, 0, -1, false},
    {"no list", "", "c1", 2, 0, -1, false},
    {"list that does not parse", R"([{"campaign":"c1","block_num":"two"}])", "c1", 2, 0, -1, true},
    {"text that is not JSON", R"([{"campaign":)", "c1", 2, 0, -1, true},
};

TEST_F(AdManagerTest, TheCampaignBlockLosesTheFirstRequestsOfListedCampaigns)
{
    for (const auto& c : kBlocks) {
        SCOPED_TRACE(c.name);
        // The counter and the campaign live in the preferences and would carry over into the next
        // case, so both are removed first.
        PlayerPrefs::DeleteKey(Lumafen::AdConst::LUMA_BLOCK_INTERSTITIAL);
        PlayerPrefs::DeleteKey(Lumafen::LumafenAppsFlyerObj::CampaignKey);
        if (c.campaign)
            PlayerPrefs::SetString(Lumafen::LumafenAppsFlyerObj::CampaignKey, c.campaign);
        SetBlockConfig(c.config);
        crash->ClearRecords();
        // The restart comes after the campaign and the config are set, so the new run finds both
        // in place from its start.
        RestartApp();
        FakeAdsImpl& backend = StartAds();

        std::vector<bool> answers;
        for (int i = 0; i < c.requests; ++i)
            answers.push_back(AdManager::ShowInterstitial("Level_Success"));
        std::vector<bool> expected(c.requests, true);
        // For 3 requests with 2 blocked this gives false, false, true: the lost requests come
        // first and the block then ends.
        std::fill_n(expected.begin(), c.blocked, false);
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(backend.calls.size(), static_cast<size_t>(c.requests - c.blocked));
        // The default of -1 tells a counter that was never written from one that stands at 0.
        EXPECT_EQ(PlayerPrefs::GetInt(Lumafen::AdConst::LUMA_BLOCK_INTERSTITIAL, -1), c.counter);
        // A list that cannot be read blocks nobody but leaves a crash report, while an empty text
        // counts as no list and is not reported.
        EXPECT_EQ(!crash->Reports().empty(), c.reported);
    }
}

TEST_F(AdManagerTest, BlockedRequestsSendNothingAndCountAlsoBeforeTheAdsStart)
{
    PlayerPrefs::SetString(Lumafen::LumafenAppsFlyerObj::CampaignKey, "c1");
    SetBlockConfig(R"([{"campaign":"c1","block_num":1}])");
    // The block is checked before the test for a running back end: this request is counted and
    // sends no events. The next one is past the limit of 1 and is reported like any request made
    // too early.
    EXPECT_FALSE(AdManager::ShowInterstitial("Level_Success"));
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_EQ(PlayerPrefs::GetInt(Lumafen::AdConst::LUMA_BLOCK_INTERSTITIAL), 1);
    EXPECT_FALSE(AdManager::ShowInterstitial("Level_Success"));
    EXPECT_THAT(analytics->EventNames(), ElementsAre("interstitial_ad_trigger", "ad_show", "ad_result"));
}

} // namespace
} // namespace sdktest
