/*
 * Merges three sources of defaults into one table, hands it to the remote-config service as text,
 * then fetches, activates and reports through LumaEventHandler. Control runs as a chain of
 * callbacks: Initialization installs the defaults, their completion starts FetchDataAsync,
 * FetchStep runs one attempt, and OnFetchEnded either activates, tries again or gives up. The
 * file-level variables carry the state between these steps, and ResetProcessState puts them back.
 * The typed getters stand apart from the chain: they ask the service each time and fall back to
 * the caller's default.
 */
#include "sdk/core/FirebaseRemoteConfig.h"

#include "platform/RemoteConfigService.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusManager.h"

#include <fmt/format.h>

#include <exception>
#include <optional>

namespace Lumafen {

namespace {

using platform::RemoteConfigService;

// Set at the start of Initialization and cleared only by ResetProcessState, so it also covers the
// time before the first fetch begins.
bool g_Initialized = false;
// True from FetchDataAsync until OnActivated or the last failed attempt; it stays true across
// retries.
bool g_IsFetching = false;
// Counts attempts that ended in any status but Success. A success does not set it back.
int g_RetryCount = 0;
std::optional<ParamMap> g_Defaults;

// Several of these values are repeated as fallbacks by the getters in the header, such as 3 for
// rewarded_ad_cs_config and 8 for daily_fullscreen_iap. Change both places together, or the answer
// will differ before and after the defaults are installed.
ParamMap BuiltInDefaults()
{
    using C = FirebaseRemoteConfig;
    const auto text = [](std::string_view s) { return ParamValue(std::string(s)); };
    return ParamMap{
        {std::string(C::impression_event_config), text("")},
        {std::string(C::inter_block_config), text("")},
        {std::string(C::disable_ads_cache_units), text("")},
        {std::string(C::inter_config_with_lifecycle), text("")},
        {std::string(C::history_ad_cache_size), int64_t{3}},
        {std::string(C::default_interstitial_cache_size), int64_t{3}},
        {std::string(C::banner_logic_config), true},
        {std::string(C::interstitial_logic_config), int64_t{0}},
        {std::string(C::rewarded_ad_user_layer), text("")},
        {std::string(C::rewarded_ad_request_step), int64_t{1}},
        {std::string(C::rewarded_ad_cache_max), int64_t{4}},
        {std::string(C::rewarded_ad_cache_min), int64_t{2}},
        {std::string(C::rewarded_ad_cs_config), int64_t{3}},
        {std::string(C::app_upgrade_config), text("")},
        {std::string(C::app_distribution_config), text("")},
        {std::string(C::daily_fullscreen_iap), int32_t{8}},
        {std::string(C::aeo_tcpa), text("")},
        {std::string(C::aeo_troas), text(C::DefaultTroas)},
        {std::string(C::count_event_config), text(C::DefaultCountEvents)},
        {std::string(C::session_event_config), text(C::DefaultSessionEvents)},
        {std::string(C::active_event_config), text(C::DefaultActiveEvents)},
        {std::string(C::top_ads_config), text("")},
        {std::string(C::banner_enable), true},
        {std::string(C::ads_single_interstitial_test), false},
        {std::string(C::ads_single_rewarded_test), false},
        {std::string(C::fb_ads_to_purchase), false},
        {std::string(C::loading_task_timeout), int64_t{600}},
    };
}

ParamMap& Defaults()
{
    // Built on first use, not at static initialization: the table copies DefaultTroas and the
    // other strings defined further down, which would not be constructed yet if g_Defaults were
    // filled at its own definition.
    if (!g_Defaults)
        g_Defaults = BuiltInDefaults();
    // The reference is good until ResetProcessState destroys the table.
    return *g_Defaults;
}

// The value the service answers, or nothing when it knows no such key.
std::optional<platform::RemoteValue> Read(std::string_view key)
{
    platform::RemoteValue value = RemoteConfigService::Current()->GetValue(std::string(key));
    if (value.Source() == platform::RemoteValueSource::Static)
        return std::nullopt;
    // An installed default counts as an answer too. If the game installed 5 for
    // rewarded_ad_cs_config and nothing remote replaces it, RewardedAdCsConfig returns 5, not its
    // own fallback of 3.
    return value;
}

// T is deduced from defaultValue, so the type of that argument decides what a getter returns. Both
// a missing key and a conversion that throws a std::exception end in defaultValue, so a badly
// typed remote value does not reach the caller as an exception.
template <typename T, typename Convert> T GetValue(std::string_view key, T defaultValue, Convert convert)
{
    try {
        const auto value = Read(key);
        return value ? convert(*value) : defaultValue;
    } catch (const std::exception&) {
        return defaultValue;
    }
}

void Log(std::string_view message) { LumaLogger::Log(FirebaseRemoteConfig::TAG, message); }

} // namespace

// The digits that end an event name are its threshold without the decimal point: 0003 is 0.003,
// 002 is 0.02 and 01 is 0.1. The first two entries carry no digits and both use 0.01.
const std::string FirebaseRemoteConfig::DefaultTroas =
    R"([{"event_name":"aeo_troas_iap","thresold_float":0.01},{"event_name":"aeo_troas","thresold_float":0.01},)"
    R"({"event_name":"aeo_troas_0003","thresold_float":0.003},{"event_name":"aeo_troas_0005","thresold_float":0.005},)"
    R"({"event_name":"aeo_troas_002","thresold_float":0.02},{"event_name":"aeo_troas_003","thresold_float":0.03},)"
    R"({"event_name":"aeo_troas_004","thresold_float":0.04},{"event_name":"aeo_troas_005","thresold_float":0.05},)"
    R"({"event_name":"aeo_troas_006","thresold_float":0.06},{"event_name":"aeo_troas_008","thresold_float":0.08},)"
    R"({"event_name":"aeo_troas_01","thresold_float":0.1}])";

// An id may occur more than once: Interstitial has one rule at 10 with a reset period and another
// at 30 without one.
const std::string FirebaseRemoteConfig::DefaultCountEvents =
    R"([{"id":"Rewarded","event_name":"aeo_daily_rewarded","fb_map_event":"AddedToCart","is_single":true,)"
    R"("event_reset_period":24,"thresold_int":4},)"
    R"({"id":"Interstitial","event_name":"aeo_daily_interstitial","fb_map_event":"AddedToWishlist","is_single":true,)"
    R"("event_reset_period":24,"thresold_int":10},)"
    R"({"id":"Interstitial","event_name":"inter_impression","is_single":true,"thresold_int":30}])";

const std::string FirebaseRemoteConfig::DefaultSessionEvents =
    R"([{"event_name":"day1_rentention","time_begin":"1","time_end":"2","is_single":true,"is_date":true},)"
    R"({"event_name":"lumafen_app_open","af_event_name":"lumafen_app_open"}])";

// Unlike the other rule lists this is a single object. Each name list holds seven entries,
// matching the two thresholds of 7, so keep them in step.
const std::string FirebaseRemoteConfig::DefaultActiveEvents =
    R"({"accrue_days_threshold":7,"consecutive_days_threshold":7,)"
    R"("gg_accrue_event_name":["gg_active_days_1","gg_active_days_2","gg_active_days_3","gg_active_days_4",)"
    R"("gg_active_days_5","gg_active_days_6","gg_active_days_7"],)"
    R"("gg_consecutive_event_name":["gg_consecutive_active_days_1","gg_consecutive_active_days_2",)"
    R"("gg_consecutive_active_days_3","gg_consecutive_active_days_4","gg_consecutive_active_days_5",)"
    R"("gg_consecutive_active_days_6","gg_consecutive_active_days_7"]})";

const ParamMap& FirebaseRemoteConfig::DefaultsDict() { return Defaults(); }

std::string FirebaseRemoteConfig::DefaultText(const ParamValue& value)
{
    // Booleans are caught before ParamText so that their text is fixed here: banner_enable goes to
    // the service as "true".
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    return ParamText(value);
}

void FirebaseRemoteConfig::Initialization()
{
    // Once per process, also after fetching has ended: no second defaults, rule run or listener.
    if (g_Initialized || g_IsFetching)
        return;
    // Set before any hook or event runs, so a handler that calls Initialization again returns at
    // once.
    g_Initialized = true;

    // The game fills a map of its own: its handler does not see the SDK's defaults through it, and
    // can add or replace entries but not remove any.
    ParamMap gameDefaults;
    ParamMap& defaults = Defaults();
    // This goes in before the game's defaults are merged, so a game entry for the same key wins.
    // An empty text leaves the built-in entry alone.
    if (SdkHooks::AndroidTopAdsConfig) {
        if (std::string topAds = SdkHooks::AndroidTopAdsConfig(); !topAds.empty())
            defaults.Set(top_ads_config, std::move(topAds));
    }
    LumaEventHandler::DefaultRemoteConfigEvent(gameDefaults);
    if (SdkHooks::TriggerRemoteConfigEvents)
        SdkHooks::TriggerRemoteConfigEvents();
    // Erasing first makes sure no built-in value is left under the key when the game's value goes
    // in.
    for (auto& [key, value] : gameDefaults) {
        defaults.Erase(key);
        defaults.Set(key, value);
    }

    platform::RemoteEntries entries;
    entries.reserve(defaults.size());
    for (const auto& [key, value] : defaults)
        entries.emplace_back(key, DefaultText(value));
    auto service = RemoteConfigService::Current();
    // The fetch starts from the completion callback, so the defaults are in place and subscribers
    // have heard of the initialization before any fetch result can arrive.
    service->SetDefaultsAsync(std::move(entries), [] {
        Log("Set defaults value finished.");
        LumaEventHandler::RemoteConfigInitializedEvent();
        FetchDataAsync();
    });
    // Called on a thread of the service's.
    service->SetUpdateListener([](const platform::ConfigUpdate& update) {
        if (update.error) {
            Log(fmt::format("Error occurred while listening: {}", *update.error));
            return;
        }
        Log(fmt::format("Updated keys: {}", fmt::join(update.updatedKeys, ", ")));
        // The keys are copied into the callback because update is only a reference to the
        // listener's argument, which may be gone when activation finishes.
        RemoteConfigService::Current()->ActivateAsync([keys = update.updatedKeys](bool) {
            if (SdkHooks::OnConfigUpdated)
                SdkHooks::OnConfigUpdated();
            LumaEventHandler::RemoteConfigUpdatedEvent(keys);
            LogAllValues("UpdatedKeys ");
        });
    });
}

void FirebaseRemoteConfig::FetchDataAsync()
{
    // Set before waiting for the network, so the wait itself counts as fetching. Retries come
    // through here as well.
    g_IsFetching = true;
    StatusManager::OnNetwork(FetchStep, 1, -1);
}

void FirebaseRemoteConfig::FetchStep()
{
    Log("Fetching data...");
    RemoteConfigService::Current()->FetchAsync(0, OnFetchEnded);
}

void FirebaseRemoteConfig::OnFetchEnded(platform::FetchTaskStatus task)
{
    using platform::FetchFailureReason;
    using platform::FetchTaskStatus;
    using platform::LastFetchStatus;

    // The task status is only logged. What happens next depends on lastFetchStatus below.
    Log(task == FetchTaskStatus::Canceled  ? "Fetch canceled."
        : task == FetchTaskStatus::Faulted ? "Fetch encountered an error."
                                           : "Fetch completed successfully!");
    auto service = RemoteConfigService::Current();
    const platform::FetchInfo info = service->Info();
    switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
        Log("Latest Fetch call still pending.");
        break;
    case LastFetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Invalid:
            Log("Fetch failed for Invalid");
            break;
        case FetchFailureReason::Throttled:
            Log(fmt::format("Fetch throttled until {}", info.throttledEndTime.ToString()));
            break;
        default:
            Log("Fetch failed for unknown reason");
            break;
        }
        break;
    case LastFetchStatus::Success:
        Log("Before ActiveAsync.");
        // OnActivated runs whichever bool comes back. Success leaves both flags to it, since the
        // values are not active yet at this point.
        service->ActivateAsync([](bool) { OnActivated(); });
        Log("After ActiveAsync.");
        break;
    }
    // Runs for every status, and after a success possibly before activation has finished, hence
    // the second dump in OnActivated.
    LogAllValues("");

    // Pending counts as a failed attempt too. The first and second failures raise the count to 1
    // and 2 and fetch again; the third makes it 3, which is over 2, and gives up. The fetched flag
    // is set before the event, so handlers that read it see that waiting is over.
    if (info.lastFetchStatus != LastFetchStatus::Success) {
        ++g_RetryCount;
        if (g_RetryCount > 2) {
            IsRemoteConfigFetched = true;
            LumaEventHandler::RemoteConfigDataFetchedEvent(false);
            g_IsFetching = false;
        } else {
            FetchDataAsync();
        }
    }
}

void FirebaseRemoteConfig::OnActivated()
{
    LumaEventHandler::RemoteConfigDataFetchedEvent(true);
    if (SdkHooks::OnConfigUpdated)
        SdkHooks::OnConfigUpdated();
    IsRemoteConfigFetched = true;
    g_IsFetching = false;
    Log(fmt::format("Remote data loaded and ready for use. Last fetch time {}.",
                    RemoteConfigService::Current()->Info().fetchTime.ToString()));
    LogAllValues("ActivateAsync ");
}

// The prefix tells the dumps apart: empty after a fetch, "ActivateAsync " after activation,
// "UpdatedKeys " after a real-time update.
void FirebaseRemoteConfig::LogAllValues(std::string_view prefix)
{
    // Building every line is wasted work while logging is off.
    if (!LumaLogger::IsVerboseLoggingEnabled())
        return;
    for (const auto& [key, value] : RemoteConfigService::Current()->AllValues())
        Log(fmt::format("{}{}: {}", prefix, key, value.StringValue()));
}

double FirebaseRemoteConfig::GetDoubleValue(std::string_view key, double defaultValue)
{
    return GetValue(key, defaultValue, [](const platform::RemoteValue& v) { return v.DoubleValue(); });
}

bool FirebaseRemoteConfig::GetBoolValue(std::string_view key, bool defaultValue)
{
    return GetValue(key, defaultValue, [](const platform::RemoteValue& v) { return v.BooleanValue(); });
}

int64_t FirebaseRemoteConfig::GetLongValue(std::string_view key, int64_t defaultValue)
{
    return GetValue(key, defaultValue, [](const platform::RemoteValue& v) { return v.LongValue(); });
}

std::string FirebaseRemoteConfig::GetStringValue(std::string_view key, std::string_view defaultValue)
{
    // The default is copied into a std::string so that T is an owning type. With a string_view the
    // result would point into the temporary that StringValue returns.
    return GetValue(key, std::string(defaultValue), [](const platform::RemoteValue& v) { return v.StringValue(); });
}

void FirebaseRemoteConfig::ResetProcessState()
{
    g_Initialized = false;
    g_IsFetching = false;
    g_RetryCount = 0;
    // Dropping the table also drops the merged game defaults, so the next Initialization starts
    // from the built-in ones.
    g_Defaults.reset();
    IsRemoteConfigFetched = false;
}

} // namespace Lumafen
