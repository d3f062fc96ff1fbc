// The event-rules half of EventManager: the remote rule lists, their gate, triggers and outputs.
#include "sdk/core/EventManager.h"

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AnalyticsPreference.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusConst.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <map>
#include <mutex>

namespace Lumafen {

namespace {

using engine::PlayerPrefs;
using RuleList = std::shared_ptr<const std::vector<EventConfig>>;

// The parse order, which is also the order the lists are held in.
constexpr std::array<EventType, 5> kParseOrder{EventType::tCPA, EventType::tROAS, EventType::Accrue,
                                               EventType::Session, EventType::Impression};

// Guards the map only. Parsing, the rule checks and sending happen outside the lock.
std::mutex g_RulesMutex;
// A type is missing until its text has parsed into at least one rule. The vectors are const, so a
// list is replaced by clearing the map and parsing again, never edited in place.
std::map<EventType, RuleList> g_EventDict;

// Pairs each rule type with the remote value that holds its JSON list.
std::string_view RemoteKey(EventType type)
{
    using C = FirebaseRemoteConfig;
    switch (type) {
    case EventType::tCPA: return C::aeo_tcpa;
    case EventType::tROAS: return C::aeo_troas;
    case EventType::Accrue: return C::count_event_config;
    case EventType::Session: return C::session_event_config;
    case EventType::Impression: return C::impression_event_config;
    }
    // Reached only by a value outside the cases above; the empty key tells the caller that there
    // is no list.
    return {};
}

// What the service holds now, without the SDK's built-in fallbacks: before this run's defaults are installed that is
// only what earlier runs left, and on the first launch nothing.
std::string RemoteText(std::string_view key) { return FirebaseRemoteConfig::GetStringValue(key, ""); }

// Copies the shared pointer under the lock, and the copy keeps the vector alive for as long as it
// exists. Null means that the type has no list at the moment.
RuleList Held(EventType type)
{
    std::lock_guard lock(g_RulesMutex);
    const auto it = g_EventDict.find(type);
    return it == g_EventDict.end() ? nullptr : it->second;
}

// Lets callers loop without a null check. The reference does not own the list, so it is valid only
// while some RuleList still holds the vector.
const std::vector<EventConfig>& Snapshot(const RuleList& list)
{
    static const std::vector<EventConfig> none;
    return list ? *list : none;
}

// The stored counters hang on the event name alone, so rules with the same `event_name` share
// them. For "x", "x_frequency" counts the firings since the last Reset, "x_times" is the period
// number, and "x_value" is the progress: a float sum for revenue rules, an int count for Accrue
// rules.
std::string FrequencyKey(const EventConfig& rule) { return rule.event_name + "_frequency"; }
std::string TimesKey(std::string_view eventName) { return std::string(eventName) + "_times"; }
std::string ValueKey(std::string_view eventName) { return std::string(eventName) + "_value"; }

} // namespace

double EventManager::FloatAsDouble(float value)
{
    // Goes through the decimal text and parses it again as a double. If the text does not parse,
    // from_chars leaves `parsed` untouched and the plainly widened value is returned.
    const std::string text = ParamText(value);
    double parsed = value;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    return parsed;
}

// The shared loop of the tCPA and tROAS rules. They differ only in `fire`, which decides whether
// the sum starts over and what is sent.
template <class Fire> void EventManager::AddToRevenueSums(EventType type, double revenue, Fire&& fire)
{
    InitializeEventConfig();
    for (const auto& rule : Snapshot(Held(type))) {
        // Comes before the addition because the gate may restart the sum. Revenue that arrives
        // while a rule is closed is not added to that rule.
        if (!CheckEventConfig(rule))
            continue;
        const std::string valueKey = ValueKey(rule.event_name);
        const float sum = PlayerPrefs::GetFloat(valueKey, 0.0f) + static_cast<float>(revenue);
        // Stored before the comparison, so that small amounts add up. With a threshold of 0.05, a
        // sum of 0.03 and a revenue of 0.015 are stored as 0.045 without firing; a further 0.01
        // makes about 0.055 and fires.
        PlayerPrefs::SetFloat(valueKey, sum);
        if (sum < rule.thresold_float)
            continue;
        // Counted before `fire` runs, so the gate sees the firing on the next revenue whatever the
        // output does.
        AnalyticsPreference::AddOne(FrequencyKey(rule));
        fire(rule, sum);
    }
}

void EventManager::ConnectHooks()
{
    // The core calls through these hooks instead of this class. Each assignment replaces what the
    // hook held, so connecting twice has no further effect.
    SdkHooks::SetActiveEventStatus = [](bool value) { activeEventStatus = value; };
    SdkHooks::SetConActiveEventStatus = [](bool value) { conActiveEventStatus = value; };
    SdkHooks::TriggerRemoteConfigEvents = &EventManager::TriggerRemoteConfigEvents;
    SdkHooks::OnConfigUpdated = &EventManager::OnConfigUpdated;
    // Event counts made through this hook use the same SetEventCount as hidden rules, so
    // `pre_events` conditions can refer to both.
    AnalyticsHooks::CountEvent = [](const std::string& eventName) { AnalyticsPreference::SetEventCount(eventName); };
    AnalyticsHooks::HandleLevelSuccessEvent = &EventManager::HandleLevelSuccessEvent;
    AnalyticsHooks::ABUserProperty = &EventManager::ABUserProperty;
}

void EventManager::InitializeEventConfig()
{
    // Each list on its own: one that does not parse must not keep the ones after it from working.
    for (EventType type : kParseOrder) {
        // Every trigger calls this function, so a list already held is skipped and its text is not
        // parsed again.
        if (Held(type))
            continue;
        const std::string_view key = RemoteKey(type);
        const std::string text = RemoteText(key);
        // A missing text leaves the type unheld, so the next trigger looks again. The same goes
        // for an empty list and for a text that fails to parse.
        if (text.empty())
            continue;
        try {
            auto list = std::make_shared<const std::vector<EventConfig>>(ParseEventConfigs(text));
            if (list->empty())
                continue;
            std::lock_guard lock(g_RulesMutex);
            // Parsing ran without the lock, so another thread may have stored the list meanwhile;
            // try_emplace then keeps that one and drops this one.
            g_EventDict.try_emplace(type, std::move(list));
        } catch (const engine::JsonReadError& e) {
            LumaLogger::LogError(TAG, fmt::format("Parse event remote config failed. {}: {}", key, e.what()));
        }
    }
}

void EventManager::OnConfigUpdated()
{
    {
        // The inner scope releases the lock before the plain statics below are reset; those are
        // not guarded by it and belong to the main thread.
        std::lock_guard lock(g_RulesMutex);
        g_EventDict.clear();
    }
    // Back to "not computed", so RewardedAdsCacheMax reads the layers again.
    cacheRewardedAdMaxSize = 0;
    activeConfig.reset();
}

// Returns a copy, so the caller's rules stay valid after OnConfigUpdated has cleared the map. It
// does not parse; call InitializeEventConfig first.
std::vector<EventConfig> EventManager::Rules(EventType type) { return Snapshot(Held(type)); }

// The order matters: the time window, then the period restart, then earlier firings, then the
// preconditions. Counters may therefore be restarted even when the answer is false in the end.
bool EventManager::CheckEventConfig(const EventConfig& rule)
{
    if (rule.event_name.empty())
        return false;
    // The window counts only when begin is below end; equal or reversed bounds mean no time limit.
    // `is_date` chooses between days and hours as the unit.
    if (rule.time_begin < rule.time_end) {
        const bool inside = rule.is_date ? StatusManager::InDayRange(rule.time_begin, rule.time_end)
                                         : StatusManager::InHoursRange(rule.time_begin, rule.time_end);
        if (!inside)
            return false;
    }
    // Hours are divided into whole periods: at hour 100 with a period of 24 the number is 4, so a
    // stored 3 restarts the counters. A key not stored yet reads as 0.
    if (rule.event_reset_period > 0
        && PlayerPrefs::GetInt(TimesKey(rule.event_name), 0) != StatusManager::Hours() / rule.event_reset_period)
        Reset(rule);

    // Runs after the period restart, which clears the firing count, so a single rule with a period
    // may fire once in each period.
    if (PlayerPrefs::GetInt(FrequencyKey(rule), 0) > 0) {
        // Takes precedence over `event_reset_sent`: a single rule that has fired stays closed and
        // keeps its counters.
        if (rule.is_single)
            return false;
        // Clears the sum or count reached by the last firing, so the rule must collect its full
        // threshold again.
        if (rule.event_reset_sent)
            Reset(rule);
    }
    // All preconditions must hold, and a count equal to the threshold is enough. A rule without
    // any passes.
    for (const auto& pre : rule.pre_events)
        if (AnalyticsPreference::GetEventCount(pre.event_name) < pre.send_threshold)
            return false;
    for (const auto& pre : rule.pre_ecpm)
        if (AnalyticsPreference::GetAdFillEcpmCount(pre.format, pre.ecpm) < pre.threshold)
            return false;
    return true;
}

void EventManager::Reset(const EventConfig& rule)
{
    // Without a period the number is 0, which also avoids dividing by zero. Storing the current
    // number keeps the next check in the same period from restarting again.
    const int period = rule.event_reset_period > 0 ? StatusManager::Hours() / rule.event_reset_period : 0;
    PlayerPrefs::SetInt(TimesKey(rule.event_name), period);
    PlayerPrefs::DeleteKey(FrequencyKey(rule));
    PlayerPrefs::DeleteKey(ValueKey(rule.event_name));
}

void EventManager::SendEvent(const EventConfig& rule)
{
    AnalyticsManager::SendEvent(rule.event_name);
    // An empty name means that the rule is not mirrored to attribution.
    if (!rule.af_event_name.empty())
        LumaEventHandler::TrackEvent(rule.af_event_name);
}

void EventManager::SendRevenueEvent(const EventConfig& rule, float amount)
{
    // The rate applies to a fixed `event_value` as well, because callers pass that in as the
    // amount: 2 at a rate of 0.5 is sent as 1.
    const float value = rule.value_rate * amount;
    AnalyticsManager::SendEvent(rule.event_name, ParamMap{{"currency", std::string("USD")}, {"value", value}});
    // The attribution call gets the number as its short decimal text reads, so both sides report
    // the same figure.
    if (!rule.af_event_name.empty())
        LumaEventHandler::TrackRevenueEvent(rule.af_event_name, "USD", FloatAsDouble(value));
}

void EventManager::FireHiddenOrPlain(const EventConfig& rule)
{
    // A hidden rule sends nothing but is still counted under its name, so another rule can wait
    // for it through `pre_events`.
    if (rule.is_hide)
        AnalyticsPreference::SetEventCount(rule.event_name);
    else
        SendEvent(rule);
}

void EventManager::FireHiddenOrRevenue(const EventConfig& rule, float amount)
{
    if (rule.is_hide)
        AnalyticsPreference::SetEventCount(rule.event_name);
    else
        SendRevenueEvent(rule, rule.event_value > 0 ? rule.event_value : amount);
}

bool EventManager::FireHiddenOrFixed(const EventConfig& rule)
{
    if (rule.is_hide) {
        AnalyticsPreference::SetEventCount(rule.event_name);
        // Tells TriggerAccrueEvent to skip the Facebook event as well, so a hidden rule stays
        // local.
        return false;
    }
    if (rule.event_value > 0)
        SendRevenueEvent(rule, rule.event_value);
    else
        SendEvent(rule);
    return true;
}

void EventManager::TriggerSessionEvent()
{
    InitializeEventConfig();
    for (const auto& rule : Snapshot(Held(EventType::Session))) {
        if (!CheckEventConfig(rule))
            continue;
        // Session rules have no threshold of their own: passing the gate is enough. A rule that is
        // not single therefore fires on each call while its conditions hold.
        FireHiddenOrPlain(rule);
        AnalyticsPreference::AddOne(FrequencyKey(rule));
    }
}

void EventManager::TriggerImpressionEvent(double revenue)
{
    InitializeEventConfig();
    for (const auto& rule : Snapshot(Held(EventType::Impression))) {
        // Compares this one impression with the threshold and stores no sum. The gate is evaluated
        // first, so an expired period restarts even when the revenue is too low.
        if (!CheckEventConfig(rule) || revenue < rule.thresold_float)
            continue;
        AnalyticsPreference::AddOne(FrequencyKey(rule));
        FireHiddenOrRevenue(rule, static_cast<float>(revenue));
    }
}

void EventManager::TriggerAccrueEvent(AccrueEventId accrueEventId)
{
    InitializeEventConfig();
    const std::string_view activity = Name(accrueEventId);
    for (const auto& rule : Snapshot(Held(EventType::Accrue))) {
        // The activity is compared first, so the gate, which may restart counters, is not run for
        // rules of other activities.
        if (rule.id != activity || !CheckEventConfig(rule))
            continue;
        const std::string valueKey = ValueKey(rule.event_name);
        const int count = PlayerPrefs::GetInt(valueKey, 0) + 1;
        // Stored before the threshold is checked. With a threshold of 3, the first two calls only
        // count and the third fires. The count is not cleared here, so the fourth fires too unless
        // the rule is single or restarts after sending.
        PlayerPrefs::SetInt(valueKey, count);
        if (count < rule.thresold_int)
            continue;
        AnalyticsPreference::AddOne(FrequencyKey(rule));
        if (!FireHiddenOrFixed(rule))
            continue;
        // Reached only after a visible firing. The names in `fb_map_event` select one of two fixed
        // Facebook events; other names send none.
        if (auto social = AnalyticsManager::GetAnalyticsPlatform<FacebookPlatform>()) {
            if (rule.fb_map_event == "AddedToWishlist")
                social->SendDailyInterstitialEvent();
            else if (rule.fb_map_event == "AddedToCart")
                social->SendDailyRewardVideoEvent();
        }
    }
}

void EventManager::TriggerLevelEvent(AccrueEventId accrueEventId, int levelId)
{
    InitializeEventConfig();
    const std::string_view activity = Name(accrueEventId);
    for (const auto& rule : Snapshot(Held(EventType::Accrue))) {
        // Here `thresold_int` is a level number that must match exactly, not a count to reach, so
        // "_value" is neither read nor changed.
        if (rule.id != activity || !CheckEventConfig(rule) || !rule.is_id || rule.thresold_int != levelId)
            continue;
        AnalyticsPreference::AddOne(FrequencyKey(rule));
        FireHiddenOrFixed(rule);
    }
}

void EventManager::TriggerTcpaEvent(double revenue)
{
    // The sum is not needed for the output: the rule sends its fixed value or the plain event. The
    // stored sum stays until the gate restarts it.
    AddToRevenueSums(EventType::tCPA, revenue, [](const EventConfig& rule, float) {
        FireHiddenOrFixed(rule);
    });
}

void EventManager::TriggerTroasEvent(double revenue)
{
    AddToRevenueSums(EventType::tROAS, revenue, [](const EventConfig& rule, float sum) {
        // Starts the next round at 0 before sending; `sum` is a copy, so the full amount still
        // goes out. What exceeded the threshold is part of this event and is not carried over.
        PlayerPrefs::SetFloat(ValueKey(rule.event_name), 0.0f);
        FireHiddenOrRevenue(rule, sum);
    });
}

void EventManager::TriggerFullscreenIAPEvent(double revenue, const std::string& currency)
{
    // The key is both the switch and the event name. Once it is stored, the daily counting is
    // skipped for good.
    if (!PlayerPrefs::HasKey(FullscreenIapEvent)) {
        const int day = StatusManager::Hours() / 24;
        const std::string timesKey = TimesKey(FullscreenIapEvent);
        const std::string valueKey = ValueKey(FullscreenIapEvent);
        // A new day restarts the count, so the required number of impressions must fall within one
        // day.
        if (PlayerPrefs::GetInt(timesKey, 0) != day) {
            PlayerPrefs::SetInt(timesKey, day);
            PlayerPrefs::DeleteKey(valueKey);
        }
        const int count = PlayerPrefs::GetInt(valueKey, 0) + 1;
        PlayerPrefs::SetInt(valueKey, count);
        // With a limit of 3, the first two impressions of a day are silent and the third sets the
        // key. The second HasKey check below then sends the revenue of that third impression
        // already.
        if (count >= FirebaseRemoteConfig::FullscreenIAP())
            PlayerPrefs::SetInt(FullscreenIapEvent, 1);
    }
    if (PlayerPrefs::HasKey(FullscreenIapEvent))
        AnalyticsManager::SendEvent(std::string(FullscreenIapEvent),
                                    ParamMap{{"currency", currency}, {"value", revenue}});
}

void EventManager::TriggerActiveEvent(bool consecutive)
{
    // Parsed once and then kept until OnConfigUpdated. A missing or unreadable text leaves it
    // empty, so a later call tries again.
    if (!activeConfig) {
        const std::string text = RemoteText(FirebaseRemoteConfig::active_event_config);
        if (!text.empty()) {
            try {
                activeConfig = ParseActiveConfig(text);
            } catch (const engine::JsonReadError& e) {
                LumaLogger::LogError(TAG, fmt::format("Parse active event config failed. {}", e.what()));
            }
        }
    }
    if (!activeConfig)
        return;

    const int days = StatusManager::Days();
    const int threshold = consecutive ? activeConfig->consecutive_days_threshold : activeConfig->accrue_days_threshold;
    // Equality still passes: with a threshold of 7, days 1 to 7 may send and day 8 may not.
    if (threshold < days)
        return;
    const int n = consecutive ? StatusManager::ConsecutiveActiveDays() : StatusManager::ActiveDays();
    const auto& names = consecutive ? activeConfig->gg_consecutive_event_name : activeConfig->gg_accrue_event_name;
    // The day count is 1-based, so day 3 uses names[2]. The size is checked before the element is
    // read, and an empty name marks a day without an event.
    if (n < 1 || names.size() < static_cast<size_t>(n) || names[n - 1].empty())
        return;
    // The due flag is cleared only after sending. The early returns above leave it set, so a later
    // call in this process can still send the event, for example once the configuration is
    // available.
    AnalyticsManager::SendEvent(names[n - 1]);
    (consecutive ? conActiveEventStatus : activeEventStatus) = false;
}

void EventManager::TriggerRemoteConfigEvents()
{
    if (activeEventStatus)
        TriggerActiveEvent(false);
    if (conActiveEventStatus)
        TriggerActiveEvent(true);
    // Runs whether or not a day event was due, because the session rules do not depend on those
    // flags.
    TriggerSessionEvent();
}

void EventManager::HandleLevelSuccessEvent(int levelId)
{
    // The total is raised before the rules run. Rules for this exact level come next, then the
    // rules that count completed levels, each with its own counters in the preferences.
    AnalyticsPreference::AddOne(std::string(StatusConst::Levels));
    TriggerLevelEvent(AccrueEventId::Level, levelId);
    TriggerAccrueEvent(AccrueEventId::Level);
    if (auto social = AnalyticsManager::GetAnalyticsPlatform<FacebookPlatform>())
        social->SendLevelComplete();
}

void EventManager::ResetProcessState()
{
    // Covers the parsed lists, the day config and the cache size; the lines below clear what a
    // configuration update leaves alone.
    OnConfigUpdated();
    sessionRewardedAdList.clear();
    activeEventStatus = false;
    conActiveEventStatus = false;
}

} // namespace Lumafen
