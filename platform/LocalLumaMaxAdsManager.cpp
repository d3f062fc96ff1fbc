/*
 * Simulates banner and interstitial ads with timers and reports them through the callback given to
 * initialize. An interstitial moves from m_Loading to m_Cache when its load time has passed,
 * leaves the cache when shown, and ends by the show timer or by CloseInterstitial. Unit id and
 * cache time together name a cached ad, so a caller has to pass back the cache time from the
 * loaded event. m_Mutex guards this state and is released before the callback is called.
 */
#include "platform/LocalLumaMaxAdsManager.h"

#include "engine/app/Clock.h"
#include "engine/json/Json.h"
#include "platform/TestAdCard.h"

#include <cmath>

#include <algorithm>

namespace platform {

LocalLumaMaxAdsManager::LocalLumaMaxAdsManager(std::chrono::milliseconds loadTime, std::chrono::milliseconds showTime,
                                               std::chrono::milliseconds countdown)
    : m_LoadTime(loadTime), m_ShowTime(showTime), m_Countdown(countdown)
{
}

// Installs a card that asks the manager what to draw and tells it when the player closes the ad.
// Both functions hold the manager weakly, so the card does not keep it alive; once it is gone
// there is nothing to draw and closing does nothing.
TestAdCard* LocalLumaMaxAdsManager::ShowInWindow(const std::shared_ptr<LocalLumaMaxAdsManager>& manager)
{
    std::weak_ptr<LocalLumaMaxAdsManager> weak = manager;
    return TestAdCard::Install(
        "LocalInterstitialCard",
        [weak]() -> std::optional<TestAdCard::View> {
            const auto held = weak.lock();
            const auto showing = held ? held->ShowingInterstitial() : std::nullopt;
            if (!showing)
                return std::nullopt;
            std::string floor = "Base unit";
            if (showing->floor) {
                const double ecpm = *showing->floor;
                // Whole floors are printed without decimals: 12.0 gives "Floor: 12 per 1000",
                // while 12.5 gives "Floor: 12.500000 per 1000".
                floor = "Floor: " + (ecpm == std::floor(ecpm) ? std::to_string(static_cast<int64_t>(ecpm))
                                                               : std::to_string(ecpm)) + " per 1000";
            }
            return TestAdCard::View{"Test interstitial",
                                    floor + "\nUnit: " + showing->unitId +
                                        (showing->placement.empty() ? "" : "\nPlacement: " + showing->placement),
                                    showing->countdown.count() / 1000.0};
        },
        [weak] {
            if (const auto held = weak.lock())
                held->CloseInterstitial();
        });
}

void LocalLumaMaxAdsManager::SetFloorSource(std::function<std::map<std::string, double>()> source)
{
    std::lock_guard lock(m_Mutex);
    m_FloorSource = std::move(source);
    // Forgets the floors already read, so the next RevenueOf asks the new source.
    m_Floors.reset();
}

// The floors sit in JSON text inside a JSON string: "AndroidTopAdsConfig" is parsed a second time,
// and its "interstitial" array maps each "aid" to its "ecpm". Text of another shape gives an empty
// map. An entry lacking either member is skipped, and the last entry wins when an "aid" appears
// twice.
std::map<std::string, double> LocalLumaMaxAdsManager::FloorsFromSettings(const std::string& settingsJson)
{
    std::map<std::string, double> floors;
    const auto settings = engine::ParseJson(settingsJson);
    if (!settings.value || !settings.value->is_object() || !settings.value->contains("AndroidTopAdsConfig") ||
        !(*settings.value)["AndroidTopAdsConfig"].is_string())
        return floors;
    const auto top = engine::ParseJson((*settings.value)["AndroidTopAdsConfig"].get<std::string>());
    if (!top.value || !top.value->is_object() || !top.value->contains("interstitial") ||
        !(*top.value)["interstitial"].is_array())
        return floors;
    for (const auto& floor : (*top.value)["interstitial"]) {
        std::string aid;
        double ecpm = 0;
        if (floor.is_object() && engine::JsonRead(floor, "aid", aid) && engine::JsonRead(floor, "ecpm", ecpm))
            floors[aid] = ecpm;
    }
    return floors;
}

// Returns what one impression of the unit earns. The floors are read from the source at the first
// need and then kept, even when the source gave an empty map; a unit without a floor earns
// kTestRevenue.
double LocalLumaMaxAdsManager::RevenueOf(const std::string& unitId)
{
    std::function<std::map<std::string, double>()> source;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Floors)
            source = m_FloorSource;
    }
    if (source) {
        // Called without the lock, since the source is the installer's own code and may call back
        // into this manager.
        auto floors = source();
        std::lock_guard lock(m_Mutex);
        m_Floors = std::move(floors);
    }
    std::lock_guard lock(m_Mutex);
    if (m_Floors)
        if (const auto it = m_Floors->find(unitId); it != m_Floors->end())
            return it->second / 1000.0;
    return kTestRevenue;
}

std::string LocalLumaMaxAdsManager::AdJson(const std::string& unitId, int64_t cacheTime, const std::string& format,
                                           const std::string& placement, double revenue)
{
    return engine::DumpJson(engine::Json{{"adUnitId", unitId},
                                         {"revenue", revenue},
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
        // The copied pointer keeps the callback alive during the call, and with the lock released
        // the callback may call the manager again. Events sent before initialize are dropped.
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
    // A negative position means there is no banner, so showing does nothing after destroyBanner
    // until a new one is created.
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
    // Settled when the load starts, so a later change of the floor source does not alter this ad's
    // revenue. It also comes before the lock below, because RevenueOf takes the same mutex.
    const double revenue = RevenueOf(unitId);
    {
        std::lock_guard lock(m_Mutex);
        m_Loading.insert(unitId);
    }
    m_Queue.After(m_LoadTime, [this, unitId, revenue] {
        const int64_t cacheTime = engine::Clock::UtcNow().ToUnixMilliseconds();
        {
            std::lock_guard lock(m_Mutex);
            auto it = m_Loading.find(unitId);
            // The entry in m_Loading is the load's permit to finish. destroyLoadingInterstitial
            // removes it, and the timer then caches nothing and sends no event.
            if (it == m_Loading.end())
                return; // abandoned
            m_Loading.erase(it);
            m_Cache.push_back({unitId, cacheTime, revenue});
        }
        // Sent after the ad is in the cache, so a handler can show it straight away.
        Send("OnLumaInterstitialMaxAdLoadedEvent", AdJson(unitId, cacheTime, "INTER", "", revenue));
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
    std::string ad;
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_Mutex);
        auto it = std::find_if(m_Cache.begin(), m_Cache.end(), [&](const Cached& c) {
            return c.unitId == unitId && c.cacheTime == cacheTime;
        });
        // Needs both a matching cached ad and a free screen. While another ad is showing, the
        // requested one stays in the cache for a later try.
        if (it != m_Cache.end() && !m_OnScreen) {
            // Built before the erase, which would invalidate the iterator holding the revenue.
            ad = AdJson(unitId, cacheTime, "INTER", placement, it->revenue);
            m_Cache.erase(it);
            m_OnScreen = true;
            m_ShownAd = ad;
            m_ShownUnit = unitId;
            m_ShownPlacement = placement;
            m_ShownAt = std::chrono::steady_clock::now();
            // Numbers this show, so that its end timer can be told apart from those of other
            // shows.
            generation = ++m_ShowGeneration;
        }
    }
    // The JSON of a started show is never empty, so empty text means that nothing was shown.
    if (ad.empty()) {
        const std::string missing = AdJson(unitId, cacheTime, "INTER", placement);
        m_Queue.After(std::chrono::milliseconds(0), [this, missing] {
            Send("OnLumaMaxInterstitialAdDisplayFailedEvent", missing,
                 engine::DumpJson(engine::Json{{"code", -23}, {"message", "no such ad in the cache"},
                                               {"mediatedNetworkErrorCode", 0},
                                               {"mediatedNetworkErrorMessage", ""},
                                               {"latencyMillis", 0},
                                               {"waterfall", "local"}}));
        });
        return;
    }
    // Queued even with no delay, so the events are not sent from inside this call; the display is
    // reported before the revenue.
    m_Queue.After(std::chrono::milliseconds(0), [this, ad] {
        Send("OnLumaMaxInterstitialAdDisplayedEvent", ad);
        Send("OnLumaMaxAdRevenuePaidEvent", ad);
    });
    m_Queue.After(m_ShowTime, [this, generation] { EndShow(generation); });
}

// Ends the show with the given number and reports it hidden once, whichever of the timer and the
// close comes first. If show 1 is closed early and show 2 starts, the timer of show 1 finds 1 != 2
// and leaves show 2 alone.
void LocalLumaMaxAdsManager::EndShow(uint64_t generation)
{
    std::string ad;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_OnScreen || generation != m_ShowGeneration)
            return;
        m_OnScreen = false;
        ad = std::move(m_ShownAd);
    }
    // The screen is already free here, so a handler may show the next ad at once.
    Send("OnLumaMaxInterstitialAdHiddenEvent", ad);
}

void LocalLumaMaxAdsManager::CloseInterstitial()
{
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_OnScreen)
            return;
        generation = m_ShowGeneration;
    }
    // Goes through the queue like the timer does, so the hidden event does not arrive inside this
    // call. A second close finds the show already ended.
    m_Queue.After(std::chrono::milliseconds(0), [this, generation] { EndShow(generation); });
}

std::optional<LocalLumaMaxAdsManager::Showing> LocalLumaMaxAdsManager::ShowingInterstitial() const
{
    std::lock_guard lock(m_Mutex);
    if (!m_OnScreen)
        return std::nullopt;
    Showing showing;
    showing.unitId = m_ShownUnit;
    showing.placement = m_ShownPlacement;
    // Looks only at floors already read and does not ask the source; a unit without one leaves
    // `floor` unset.
    if (m_Floors)
        if (const auto it = m_Floors->find(m_ShownUnit); it != m_Floors->end())
            showing.floor = it->second;
    const auto passed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_ShownAt);
    // Stops at zero: with a countdown of 5000 ms, 3200 ms passed leave 1800, and 6000 ms leave 0.
    showing.countdown = std::max(std::chrono::milliseconds(0), m_Countdown - passed);
    return showing;
}

// Touches only the cache; an ad on screen has already left it and goes on showing. No event is
// sent.
void LocalLumaMaxAdsManager::destroyInterstitial(const std::string& unitId, int64_t cacheTime)
{
    std::lock_guard lock(m_Mutex);
    std::erase_if(m_Cache, [&](const Cached& c) { return c.unitId == unitId && c.cacheTime == cacheTime; });
}

// Withdraws the permit only; the timer still fires and then finds nothing to finish.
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

// The position is kept while the banner is hidden and becomes -1 when it is destroyed.
int LocalLumaMaxAdsManager::BannerPosition() const
{
    std::lock_guard lock(m_Mutex);
    return m_BannerPosition;
}

} // namespace platform
