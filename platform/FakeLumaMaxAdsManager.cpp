/*
 * Plays the life of an interstitial. Depending on the auto rules, a load goes to m_Pending, to
 * wait for AnswerLoad, or to m_Due, to wait for RunDueAnswers. Both lead to SendLoadAnswer, which
 * stamps a fill, caches it if it asks for that and reports it to the callback. A show moves the
 * cached fill to m_ShownFills, where AnswerShow finds the details for its events. One mutex guards
 * the lists; it is not recursive, so it is released before a callback runs or another locking
 * method is called.
 */
#include "platform/FakeLumaMaxAdsManager.h"

#include "engine/app/Clock.h"
#include "engine/json/Json.h"

#include <algorithm>

namespace platform {

namespace {

int64_t NowMillis() { return engine::Clock::UtcNow().ToUnixMilliseconds(); }

// The placement is passed apart from the fill because a shown ad carries the one from its show
// call, while a loaded ad carries the fill's own.
engine::Json FillJson(const std::string& unitId, int64_t cacheTime, const FakeLumaMaxAdsManager::Fill& fill,
                      const std::string& placement)
{
    return engine::Json{{"adUnitId", unitId},       {"revenue", fill.revenue},      {"networkName", fill.networkName},
                        {"placement", placement},   {"adFormat", "INTER"},          {"waterfall", fill.waterfall},
                        {"cacheTime", cacheTime},   {"networkPlacement", "fake"},   {"isCached", fill.isCached}};
}

std::string ErrorJson(const FakeLumaMaxAdsManager::Failure& failure)
{
    return engine::DumpJson(engine::Json{{"code", failure.code},
                                         {"message", failure.message},
                                         {"mediatedNetworkErrorCode", 0},
                                         {"mediatedNetworkErrorMessage", ""},
                                         {"latencyMillis", 0},
                                         {"waterfall", failure.waterfall}});
}

} // namespace

void FakeLumaMaxAdsManager::Record(std::string method, std::vector<std::string> args)
{
    std::lock_guard lock(m_Mutex);
    m_Calls.push_back({std::move(method), std::move(args)});
}

void FakeLumaMaxAdsManager::initialize(bool verboseLogging, std::shared_ptr<LumaBackgroundCallback> callback)
{
    {
        // The block ends the lock before Record takes the same mutex. A second initialize replaces
        // the callback for later answers.
        std::lock_guard lock(m_Mutex);
        m_Callback = std::move(callback);
    }
    Record("initialize", {verboseLogging ? "true" : "false"});
}

void FakeLumaMaxAdsManager::createBanner(const std::string& unitId, const std::string& biddingSlotId, int position,
                                         const std::string& margins)
{
    Record("createBanner", {unitId, biddingSlotId, std::to_string(position), margins});
}

void FakeLumaMaxAdsManager::setAmazonSlotId(const std::string& slotId) { Record("setAmazonSlotId", {slotId}); }
void FakeLumaMaxAdsManager::showBanner() { Record("showBanner", {}); }
void FakeLumaMaxAdsManager::hideBanner() { Record("hideBanner", {}); }
void FakeLumaMaxAdsManager::destroyBanner() { Record("destroyBanner", {}); }
void FakeLumaMaxAdsManager::setCustomData(const std::string& customDataJson)
{
    Record("setCustomData", {customDataJson});
}

void FakeLumaMaxAdsManager::loadInterstitialMaxAds(const std::string& unitId, const std::string& biddingSlotId)
{
    Record("loadInterstitialMaxAds", {unitId, biddingSlotId});
    std::lock_guard lock(m_Mutex);
    // The unit's own rule wins over the shared one even when it is a Hang, so one unit can be left
    // hanging while the others are answered. With no rule at all the load waits for AnswerLoad.
    auto rule = m_AutoRules.find(unitId);
    if (rule == m_AutoRules.end())
        rule = m_AutoRules.find("");
    if (rule == m_AutoRules.end() || std::holds_alternative<Hang>(rule->second.outcome)) {
        m_Pending.push_back({unitId});
        return;
    }
    // The outcome is copied and the due time fixed here, so changing or clearing the rules later
    // does not affect this load. With a delay of 250 ms, a load made at 10000 falls due at 10250.
    m_Due.push_back({unitId, rule->second.outcome, NowMillis() + rule->second.delay.count()});
}

bool FakeLumaMaxAdsManager::isInterstitialReady()
{
    Record("isInterstitialReady", {});
    std::lock_guard lock(m_Mutex);
    // A value from SetInterstitialReady wins over the cache, and showing or destroying ads does
    // not change it.
    return m_Ready.value_or(!m_Cache.empty());
}

void FakeLumaMaxAdsManager::showInterstitial(const std::string& unitId, int64_t cacheTime,
                                             const std::string& placement, const std::string& customDataJson)
{
    Record("showInterstitial", {unitId, std::to_string(cacheTime), placement, customDataJson});
    std::lock_guard lock(m_Mutex);
    // Recorded even when no cached ad matches; ShownAdJson then describes the show with a default
    // Fill.
    m_LastShow = Shown{unitId, cacheTime, placement, customDataJson};
    const auto same = [&](const CachedFill& c) { return c.unitId == unitId && c.cacheTime == cacheTime; };
    if (auto it = std::find_if(m_Cache.begin(), m_Cache.end(), same); it != m_Cache.end()) {
        // Kept after it leaves the cache, because AnswerShow needs its revenue and network name,
        // and its cache time must not go to a new fill of the same unit.
        m_ShownFills.push_back(*it);
        m_Cache.erase(it);
    }
}

void FakeLumaMaxAdsManager::destroyInterstitial(const std::string& unitId, int64_t cacheTime)
{
    Record("destroyInterstitial", {unitId, std::to_string(cacheTime)});
    std::lock_guard lock(m_Mutex);
    // Only the cache is searched: an ad already shown stays in m_ShownFills, so its show events
    // can still be built.
    std::erase_if(m_Cache, [&](const CachedFill& c) { return c.unitId == unitId && c.cacheTime == cacheTime; });
}

// One call drops at most one load: the oldest in m_Pending or, if the unit has none there, the
// first in m_Due. With two loads of a unit waiting, the second can still be answered.
void FakeLumaMaxAdsManager::destroyLoadingInterstitial(const std::string& unitId)
{
    Record("destroyLoadingInterstitial", {unitId});
    std::lock_guard lock(m_Mutex);
    // An abandoned load never answers, whether it waited for the test or for the auto-responder.
    const auto pending = [&](const Pending& p) { return p.unitId == unitId; };
    if (auto it = std::find_if(m_Pending.begin(), m_Pending.end(), pending); it != m_Pending.end()) {
        m_Pending.erase(it);
        return;
    }
    if (auto it = std::find_if(m_Due.begin(), m_Due.end(), [&](const Due& d) { return d.unitId == unitId; });
        it != m_Due.end())
        m_Due.erase(it);
}

bool FakeLumaMaxAdsManager::Fire(const std::string& function, const std::string& args,
                                 std::optional<std::string> args1, AnswerThread thread)
{
    std::shared_ptr<LumaBackgroundCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        // The copied pointer keeps the callback alive during the call even if initialize replaces
        // it meanwhile, and lets it run without the lock, since it may load or show ads on this
        // object.
        callback = m_Callback;
    }
    if (!callback)
        return false;
    RunOn(thread, [&] {
        if (args1)
            callback->onEvent(function, args, *args1);
        else
            callback->onEvent(function, args);
    });
    return true;
}

void FakeLumaMaxAdsManager::SetInterstitialReady(bool ready)
{
    std::lock_guard lock(m_Mutex);
    m_Ready = ready;
}

std::vector<FakeLumaMaxAdsManager::Call> FakeLumaMaxAdsManager::Calls() const
{
    std::lock_guard lock(m_Mutex);
    return m_Calls;
}

std::vector<FakeLumaMaxAdsManager::Call> FakeLumaMaxAdsManager::CallsOf(const std::string& method) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<Call> out;
    for (const auto& call : m_Calls)
        if (call.method == method)
            out.push_back(call);
    return out;
}

void FakeLumaMaxAdsManager::ClearCalls()
{
    std::lock_guard lock(m_Mutex);
    m_Calls.clear();
}

std::vector<std::string> FakeLumaMaxAdsManager::PendingLoads() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> out;
    for (const auto& p : m_Pending)
        out.push_back(p.unitId);
    return out;
}

bool FakeLumaMaxAdsManager::AnswerLoad(const std::string& unitId, const LoadOutcome& outcome, AnswerThread thread)
{
    // Checked before the list is touched, so the load keeps its place in the queue.
    if (std::holds_alternative<Hang>(outcome))
        return false;
    std::string unit;
    {
        std::lock_guard lock(m_Mutex);
        auto it = std::find_if(m_Pending.begin(), m_Pending.end(),
                               [&](const Pending& p) { return unitId.empty() || p.unitId == unitId; });
        if (it == m_Pending.end())
            return false;
        // Taken from the load itself, since the caller may have named no unit, and copied before
        // erase destroys the entry.
        unit = it->unitId;
        m_Pending.erase(it);
    }
    return SendLoadAnswer(unit, outcome, thread);
}

bool FakeLumaMaxAdsManager::SendLoadAnswer(const std::string& unitId, const LoadOutcome& outcome, AnswerThread thread)
{
    if (const auto* failure = std::get_if<Failure>(&outcome))
        return Fire("OnLumaMaxInterstitialAdLoadFailedEvent", unitId, ErrorJson(*failure), thread);
    const auto* fill = std::get_if<Fill>(&outcome);
    if (!fill)
        return false;
    int64_t cacheTime = NowMillis();
    {
        // A unit and a cache time name one ad, so two fills of a unit in the same millisecond get the next one.
        std::lock_guard lock(m_Mutex);
        // Ads already shown count as taken too. If the unit has ads stamped 1000 and 1001 and the
        // clock reads 1000, the search ends at 1002.
        const auto taken = [&] {
            for (const auto* list : {&m_Cache, &m_ShownFills})
                for (const auto& c : *list)
                    if (c.unitId == unitId && c.cacheTime == cacheTime)
                        return true;
            return false;
        };
        while (taken())
            ++cacheTime;
        // Cached before the event goes out, so a callback that shows the ad at once finds it.
        if (fill->isCached)
            m_Cache.push_back({unitId, cacheTime, *fill});
    }
    return Fire("OnLumaInterstitialMaxAdLoadedEvent",
                engine::DumpJson(FillJson(unitId, cacheTime, *fill, fill->placement)), std::nullopt, thread);
}

void FakeLumaMaxAdsManager::SetAutoAnswer(const std::string& unitId, LoadOutcome outcome,
                                          std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_AutoRules.insert_or_assign(unitId, AutoRule{std::move(outcome), delay});
}

void FakeLumaMaxAdsManager::ClearAutoAnswers()
{
    std::lock_guard lock(m_Mutex);
    m_AutoRules.clear();
}

int FakeLumaMaxAdsManager::RunDueAnswers(AnswerThread thread)
{
    int sent = 0;
    // Each pass takes out one answer, then searches again from the start with a fresh time,
    // because the callback may add or drop loads while the lock is free. The order is that of the
    // load calls, not of the due times: at 1600, a load due at 1500 goes out before a later one
    // due at 1200.
    for (;;) {
        std::optional<Due> due;
        {
            std::lock_guard lock(m_Mutex);
            const int64_t now = NowMillis();
            auto it = std::find_if(m_Due.begin(), m_Due.end(), [&](const Due& d) { return d.dueMillis <= now; });
            if (it == m_Due.end())
                return sent;
            due = std::move(*it);
            m_Due.erase(it);
        }
        // Without a callback the answer is used up but not counted.
        if (SendLoadAnswer(due->unitId, due->outcome, thread))
            ++sent;
    }
}

std::vector<std::pair<std::string, int64_t>> FakeLumaMaxAdsManager::CachedAds() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& c : m_Cache)
        out.emplace_back(c.unitId, c.cacheTime);
    return out;
}

std::optional<FakeLumaMaxAdsManager::Shown> FakeLumaMaxAdsManager::LastShow() const
{
    std::lock_guard lock(m_Mutex);
    return m_LastShow;
}

// The caller must hold m_Mutex, as m_ShownFills is read here without locking.
std::string FakeLumaMaxAdsManager::ShownAdJson(const Shown& shown) const
{
    Fill fill;
    for (const auto& c : m_ShownFills)
        if (c.unitId == shown.unitId && c.cacheTime == shown.cacheTime)
            fill = c.fill;
    return engine::DumpJson(FillJson(shown.unitId, shown.cacheTime, fill, shown.placement));
}

bool FakeLumaMaxAdsManager::AnswerShow(const std::vector<ShowStep>& steps, AnswerThread thread)
{
    std::string ad;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_LastShow || !m_Callback)
            return false;
        // Built once, before the first step, so if a callback shows another ad the remaining steps
        // still describe this one.
        ad = ShownAdJson(*m_LastShow);
    }
    // Steps go out as given, with no check of their order. m_LastShow is kept, so several calls
    // can answer one show in parts.
    for (ShowStep step : steps) {
        switch (step) {
        case ShowStep::Displayed:
            Fire("OnLumaMaxInterstitialAdDisplayedEvent", ad, std::nullopt, thread);
            break;
        case ShowStep::RevenuePaid:
            Fire("OnLumaMaxAdRevenuePaidEvent", ad, std::nullopt, thread);
            break;
        case ShowStep::Clicked:
            Fire("OnLumaMaxInterstitialAdClickedEvent", ad, std::nullopt, thread);
            break;
        case ShowStep::Hidden:
            Fire("OnLumaMaxInterstitialAdHiddenEvent", ad, std::nullopt, thread);
            break;
        case ShowStep::DisplayFailed:
            // The only step that sends a second text, which carries the error.
            Fire("OnLumaMaxInterstitialAdDisplayFailedEvent", ad,
                 ErrorJson({-23, "The ad failed to display", "fake_waterfall"}), thread);
            break;
        }
    }
    return true;
}

} // namespace platform
