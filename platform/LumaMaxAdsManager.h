#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The native ads manager's answers, by event name with one or two texts (ad JSON, error JSON, unit id), on any
// thread. Names holding "Banner" belong to the banner, the others to the interstitials.
class LumaBackgroundCallback {
public:
    virtual ~LumaBackgroundCallback() = default;
    virtual void onEvent(const std::string& function, const std::string& args) = 0;
    virtual void onEvent(const std::string& function, const std::string& args, const std::string& args1) = 0;
};

// The maker's native ads manager: loads, caches and shows interstitials, and holds one banner. Method names are the
// manager's own; every call returns at once and the outcome follows through the callback.
class LumaMaxAdsManager {
public:
    virtual ~LumaMaxAdsManager() = default;

    virtual void initialize(bool verboseLogging, std::shared_ptr<LumaBackgroundCallback> callback) = 0;
    // `position` is an ad position's number (top 0, bottom 1, centre 6).
    virtual void createBanner(const std::string& unitId, const std::string& biddingSlotId, int position,
                              const std::string& margins) = 0;
    virtual void setAmazonSlotId(const std::string& slotId) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    virtual void setCustomData(const std::string& customDataJson) = 0;
    // One load: one loaded or load-failed answer follows.
    virtual void loadInterstitialMaxAds(const std::string& unitId, const std::string& biddingSlotId) = 0;
    // A cached interstitial is ready.
    virtual bool isInterstitialReady() = 0;
    // Shows the cached ad of that unit and caching time; displayed or display-failed follows.
    virtual void showInterstitial(const std::string& unitId, int64_t cacheTime, const std::string& placement,
                                  const std::string& customDataJson) = 0;
    virtual void destroyInterstitial(const std::string& unitId, int64_t cacheTime) = 0;
    // Abandons a load in flight.
    virtual void destroyLoadingInterstitial(const std::string& unitId) = 0;

    // The installed implementation; a FakeLumaMaxAdsManager until one is set.
    static std::shared_ptr<LumaMaxAdsManager> Current();
    static void SetCurrent(std::shared_ptr<LumaMaxAdsManager> manager);
};

} // namespace platform
