#pragma once

// An ads back end for tests, installed through AdManager::CreateBackend: it records what reaches it, answers as
// the test sets, and keeps the last rewarded result callback for the test to answer.
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AdsImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class FakeAdsImpl : public Lumafen::AdsImpl {
public:
    void Initialize(const Lumafen::AdSdkConfig&) override { ++initializes; }
    bool IsInitialized() override { return initialized; }
    bool IsRewardedAvailable() override { return rewardedAvailable; }
    bool ShowRewardedVideo(const std::string& placement, const Lumafen::RewardList& rewardList,
                           const Lumafen::ParamMap*, std::function<void(bool)> rewardCallback) override
    {
        calls.push_back("rewarded " + placement);
        offers.push_back({placement, rewardList});
        lastRewardList = rewardList;
        if (refuseRewarded)
            return false;
        lastRewardCallback = std::move(rewardCallback);
        // A back end that answers at once ends the video inside the request.
        if (answerInside)
            lastRewardCallback(*answerInside);
        return true;
    }
    bool IsInterstitialReady() override { return interstitialShows; }
    bool ShowInterstitial(const std::string& placement, const Lumafen::ParamMap*, std::function<void()>,
                          float) override
    {
        calls.push_back("interstitial " + placement);
        return interstitialShows;
    }
    bool ShowAppOpenInterstitial(const std::string&, const Lumafen::ParamMap*, std::function<void()>, float) override
    {
        return false;
    }
    bool IsAppOpenAdReady() override { return false; }
    bool ShowAppOpenAd(const std::string&, const Lumafen::ParamMap*, std::function<void()>) override { return false; }
    void ShowBanner() override { calls.push_back("show banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }
    void SetBannerCustomData(const Lumafen::ParamMap*) override {}
    void RemoveBanner() override {}
    bool IsBannerEnabled() override { return bannerEnabled; }
    bool IsBannerLoaded() override { return false; }

    // The calls so far that start with `prefix`.
    size_t Count(const std::string& prefix) const
    {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    // The calls so far that are exactly `call`.
    size_t CountExact(const std::string& call) const
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // The rewarded requests so far for `placement` offering exactly `rewards`, shown or refused.
    size_t Offered(const std::string& placement, const Lumafen::RewardList& rewards) const
    {
        return static_cast<size_t>(std::count_if(offers.begin(), offers.end(), [&](const Offer& o) {
            return o.placement == placement && o.rewards == rewards;
        }));
    }
    // Ends the last video shown, earned or not; it may answer again, as a back end might. A test failure when no
    // video was shown.
    void Answer(bool earned)
    {
        if (!lastRewardCallback) {
            ADD_FAILURE() << "no video is out";
            return;
        }
        auto result = lastRewardCallback;
        result(earned);
    }

    struct Offer {
        std::string placement;
        Lumafen::RewardList rewards;
    };

    int initializes = 0;
    bool initialized = true;
    bool rewardedAvailable = true;
    bool refuseRewarded = false;
    bool bannerEnabled = true;
    bool interstitialShows = true;
    // When set, each shown video ends at once, inside the request, with this earned flag.
    std::optional<bool> answerInside;
    std::vector<std::string> calls;
    std::vector<Offer> offers;
    Lumafen::RewardList lastRewardList;
    std::function<void(bool)> lastRewardCallback;
};

struct FakeAdsSetup {
    bool interstitialShows = true;
    bool bannerEnabled = true;
};

// Initializes the ads facade with a new fake as its back end and returns the fake, which the facade owns.
inline FakeAdsImpl* InstallFakeAds(FakeAdsSetup setup = {})
{
    auto ads = std::make_unique<FakeAdsImpl>();
    ads->interstitialShows = setup.interstitialShows;
    ads->bannerEnabled = setup.bannerEnabled;
    FakeAdsImpl* installed = ads.get();
    const auto previous = Lumafen::AdManager::CreateBackend;
    Lumafen::AdManager::CreateBackend = [&ads] { return std::move(ads); };
    Lumafen::AdManager::Initialize({});
    Lumafen::AdManager::CreateBackend = previous;
    return installed;
}

} // namespace testsupport
