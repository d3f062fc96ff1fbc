#pragma once

#include "platform/LumaMaxAdsManager.h"
#include "platform/TimedQueue.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <mutex>
#include <set>
#include <vector>

namespace platform {

class TestAdCard;

// The native ads manager for the desktop game, as its test mode behaves: every interstitial load fills with a test
// ad after a short wait (at the unit's floor price when the floors are known), a shown ad is displayed at once (its
// revenue paid) and stays until the player closes it, which the window allows once a short countdown has run, or
// until it closes by itself after a while; the banner loads after the same wait. Answers come on a thread of the
// stand-in's own. What is on screen is readable for the window that draws the test ads.
class LocalLumaMaxAdsManager : public LumaMaxAdsManager {
public:
    static constexpr double kTestRevenue = 0.002;
    static constexpr const char* kNetworkName = "Local Test Network";

    // The interstitial on screen.
    struct Showing {
        std::string unitId;
        std::string placement;
        // The unit's floor price per thousand impressions; nothing for a unit without a known floor.
        std::optional<double> floor;
        // Until the close button may appear.
        std::chrono::milliseconds countdown{0};
    };

    // `showTime` is how long a shown ad stays before it closes by itself.
    explicit LocalLumaMaxAdsManager(std::chrono::milliseconds loadTime = std::chrono::milliseconds(500),
                                    std::chrono::milliseconds showTime = std::chrono::milliseconds(15000),
                                    std::chrono::milliseconds countdown = std::chrono::milliseconds(3000));

    // Draws the interstitial on screen as a test ad card in the running engine's window; the card's close button
    // closes it here. Main thread.
    static TestAdCard* ShowInWindow(const std::shared_ptr<LocalLumaMaxAdsManager>& manager);
    // The floors of the interstitial units (unit id to price per thousand), asked once, at the first load.
    void SetFloorSource(std::function<std::map<std::string, double>()> source);
    // The interstitial floors of the SDK settings' text (its "AndroidTopAdsConfig"); empty when it holds none.
    static std::map<std::string, double> FloorsFromSettings(const std::string& settingsJson);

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
    std::optional<Showing> ShowingInterstitial() const;
    // The player closes the interstitial on screen; nothing when none is.
    void CloseInterstitial();
    bool IsBannerVisible() const;
    // The banner's ad position number, or -1 without a banner.
    int BannerPosition() const;

private:
    struct Cached {
        std::string unitId;
        int64_t cacheTime = 0;
        double revenue = kTestRevenue;
    };

    void Send(const std::string& function, const std::string& args);
    void Send(const std::string& function, const std::string& args, const std::string& args1);
    static std::string AdJson(const std::string& unitId, int64_t cacheTime, const std::string& format,
                              const std::string& placement, double revenue = kTestRevenue);

    double RevenueOf(const std::string& unitId);
    // Ends the show `generation` if it is still the one on screen.
    void EndShow(uint64_t generation);

    std::chrono::milliseconds m_LoadTime;
    std::chrono::milliseconds m_ShowTime;
    std::chrono::milliseconds m_Countdown;
    std::function<std::map<std::string, double>()> m_FloorSource;
    std::optional<std::map<std::string, double>> m_Floors;
    std::string m_ShownAd;
    std::string m_ShownUnit;
    std::string m_ShownPlacement;
    std::chrono::steady_clock::time_point m_ShownAt;
    uint64_t m_ShowGeneration = 0;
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
