#include "platform/LocalLumaMaxAdsManager.h"

#include "engine/app/Clock.h"
#include "engine/json/Json.h"

#include <algorithm>

namespace platform {

LocalLumaMaxAdsManager::LocalLumaMaxAdsManager(std::chrono::milliseconds loadTime, std::chrono::milliseconds showTime)
    : m_LoadTime(loadTime), m_ShowTime(showTime)
{
}

std::string LocalLumaMaxAdsManager::AdJson(const std::string& unitId, int64_t cacheTime, const std::string& format,
                                           const std::string& placement)
{
    return engine::DumpJson(engine::Json{{"adUnitId", unitId},
                                         {"revenue", kTestRevenue},
                                         {"networkName", kNetworkName},
                                         {"placement", placement},
                                         {"adFormat", format},
                                         {"waterfall", "local"},
                                         {"cacheTime", cacheTime},
                                         {"networkPlacement", "local-test"},
                                         {"isCached", true}});
}

void LocalLumaMaxAdsManager::Send(const std::string& function, const std::string& args)
{
    std::shared_ptr<LumaBackgroundCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        callback = m_Callback;
    }
    if (callback)
        callback->onEvent(function, args);
}

void LocalLumaMaxAdsManager::Send(const std::string& function, const std::string& args, const std::string& args1)
{
    std::shared_ptr<LumaBackgroundCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        callback = m_Callback;
    }
    if (callback)
        callback->onEvent(function, args, args1);
}

void LocalLumaMaxAdsManager::initialize(bool, std::shared_ptr<LumaBackgroundCallback> callback)
{
    std::lock_guard lock(m_Mutex);
    m_Callback = std::move(callback);
}

void LocalLumaMaxAdsManager::createBanner(const std::string& unitId, const std::string&, int position,
                                          const std::string&)
{
    {
        std::lock_guard lock(m_Mutex);
        m_BannerUnit = unitId;
        m_BannerPosition = position;
    }
    m_Queue.After(m_LoadTime, [this, unitId] {
        Send("OnLumaBannerMaxAdLoadedEvent", AdJson(unitId, engine::Clock::UtcNow().ToUnixMilliseconds(), "BANNER", ""));
    });
}

void LocalLumaMaxAdsManager::showBanner()
{
    std::lock_guard lock(m_Mutex);
    m_BannerVisible = m_BannerPosition >= 0;
}

void LocalLumaMaxAdsManager::hideBanner()
{
    std::lock_guard lock(m_Mutex);
    m_BannerVisible = false;
}

void LocalLumaMaxAdsManager::destroyBanner()
{
    std::lock_guard lock(m_Mutex);
    m_BannerVisible = false;
    m_BannerPosition = -1;
    m_BannerUnit.clear();
}

void LocalLumaMaxAdsManager::loadInterstitialMaxAds(const std::string& unitId, const std::string&)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Loading.insert(unitId);
    }
    m_Queue.After(m_LoadTime, [this, unitId] {
        const int64_t cacheTime = engine::Clock::UtcNow().ToUnixMilliseconds();
        {
            std::lock_guard lock(m_Mutex);
            auto it = m_Loading.find(unitId);
            if (it == m_Loading.end())
                return; // abandoned
            m_Loading.erase(it);
            m_Cache.push_back({unitId, cacheTime});
        }
        Send("OnLumaInterstitialMaxAdLoadedEvent", AdJson(unitId, cacheTime, "INTER", ""));
    });
}

bool LocalLumaMaxAdsManager::isInterstitialReady()
{
    std::lock_guard lock(m_Mutex);
    return !m_Cache.empty();
}

void LocalLumaMaxAdsManager::showInterstitial(const std::string& unitId, int64_t cacheTime,
                                              const std::string& placement, const std::string&)
{
    const std::string ad = AdJson(unitId, cacheTime, "INTER", placement);
    bool found = false;
    {
        std::lock_guard lock(m_Mutex);
        auto it = std::find_if(m_Cache.begin(), m_Cache.end(), [&](const Cached& c) {
            return c.unitId == unitId && c.cacheTime == cacheTime;
        });
        found = it != m_Cache.end() && !m_OnScreen;
        if (found) {
            m_Cache.erase(it);
            m_OnScreen = true;
        }
    }
    if (!found) {
        m_Queue.After(std::chrono::milliseconds(0), [this, ad] {
            Send("OnLumaMaxInterstitialAdDisplayFailedEvent", ad,
                 engine::DumpJson(engine::Json{{"code", -23}, {"message", "no such ad in the cache"},
                                               {"mediatedNetworkErrorCode", 0},
                                               {"mediatedNetworkErrorMessage", ""},
                                               {"latencyMillis", 0},
                                               {"waterfall", "local"}}));
        });
        return;
    }
    m_Queue.After(std::chrono::milliseconds(0), [this, ad] {
        Send("OnLumaMaxInterstitialAdDisplayedEvent", ad);
        Send("OnLumaMaxAdRevenuePaidEvent", ad);
    });
    m_Queue.After(m_ShowTime, [this, ad] {
        {
            std::lock_guard lock(m_Mutex);
            m_OnScreen = false;
        }
        Send("OnLumaMaxInterstitialAdHiddenEvent", ad);
    });
}

void LocalLumaMaxAdsManager::destroyInterstitial(const std::string& unitId, int64_t cacheTime)
{
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Cache, [&](const Cached& c) { return c.unitId == unitId && c.cacheTime == cacheTime; });
}

void LocalLumaMaxAdsManager::destroyLoadingInterstitial(const std::string& unitId)
{
    std::lock_guard lock(m_Mutex);
    if (auto it = m_Loading.find(unitId); it != m_Loading.end())
        m_Loading.erase(it);
}

bool LocalLumaMaxAdsManager::IsInterstitialOnScreen() const
{
    std::lock_guard lock(m_Mutex);
    return m_OnScreen;
}

bool LocalLumaMaxAdsManager::IsBannerVisible() const
{
    std::lock_guard lock(m_Mutex);
    return m_BannerVisible;
}

int LocalLumaMaxAdsManager::BannerPosition() const
{
    std::lock_guard lock(m_Mutex);
    return m_BannerPosition;
}

} // namespace platform
