#pragma once

#include "platform/LumaMaxAdsManager.h"
#include "platform/TimedQueue.h"

#include <chrono>
#include <mutex>
#include <set>
#include <vector>

namespace platform {

// The native ads manager for the desktop game, as its test mode behaves: every interstitial load fills with a test
// ad after a short wait, a shown ad is displayed at once (its revenue paid) and closes after a moment, and the banner
// loads after the same wait. Answers come on a thread of the stand-in's own. What is on screen is readable for the
// window that draws the test ads.
class LocalLumaMaxAdsManager : public LumaMaxAdsManager {
public:
    static constexpr double kTestRevenue = 0.002;
    static constexpr const char* kNetworkName = "Local Test Network";

    explicit LocalLumaMaxAdsManager(std::chrono::milliseconds loadTime = std::chrono::milliseconds(500),
                                    std::chrono::milliseconds showTime = std::chrono::milliseconds(1500));

    void initialize(bool verboseLogging, std::shared_ptr<LumaBackgroundCallback> callback) override;
    void createBanner(const std::string& unitId, const std::string& biddingSlotId, int position,
                      const std::string& margins) override;
    void setAmazonSlotId(const std::string&) override {}
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void setCustomData(const std::string&) override {}
    void loadInterstitialMaxAds(const std::string& unitId, const std::string& biddingSlotId) override;
    bool isInterstitialReady() override;
    void showInterstitial(const std::string& unitId, int64_t cacheTime, const std::string& placement,
                          const std::string& customDataJson) override;
    void destroyInterstitial(const std::string& unitId, int64_t cacheTime) override;
    void destroyLoadingInterstitial(const std::string& unitId) override;

    bool IsInterstitialOnScreen() const;
    bool IsBannerVisible() const;
    // The banner's ad position number, or -1 without a banner.
    int BannerPosition() const;

private:
    struct Cached {
        std::string unitId;
        int64_t cacheTime = 0;
    };

    void Send(const std::string& function, const std::string& args);
    void Send(const std::string& function, const std::string& args, const std::string& args1);
    static std::string AdJson(const std::string& unitId, int64_t cacheTime, const std::string& format,
                              const std::string& placement);

    std::chrono::milliseconds m_LoadTime;
    std::chrono::milliseconds m_ShowTime;
    mutable std::mutex m_Mutex;
    std::shared_ptr<LumaBackgroundCallback> m_Callback;
    std::multiset<std::string> m_Loading;
    std::vector<Cached> m_Cache;
    bool m_OnScreen = false;
    std::string m_BannerUnit;
    int m_BannerPosition = -1;
    bool m_BannerVisible = false;
    // Last, so that it stops before the state its actions use goes away.
    TimedQueue m_Queue;
};

} // namespace platform
