#pragma once

#include "sdk/core/EventConfig.h"
#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

// One step of an ad's life (Request 0 .. Dismiss 6); the ads code defines its members.
enum class AdLifecycle : int32_t;

// The SDK's ad analytics and event rules (not the game's event bus of the same name). The ad strategies report
// requests, fills, revenues, display failures and closes here; each becomes analytics events, and ad revenue, ad
// fills and launches also run the remote rule lists, which send extra events mirrored to attribution through the
// hub. Counters live in the stored preferences; the parsed lists, the rewarded session history and the day flags
// live for the process. Static. Main thread only; the parsed lists alone may be read and cleared from any thread.
class EventManager {
public:
    EventManager() = delete;

    static constexpr std::string_view TAG = "EventManager";
    // The mediation platform, as "ad_platform" of the impression events names it.
    static constexpr std::string_view MediationPlatform = "lumafen_mediation";
    // Stored int: rewarded impressions of the current session; the key is this text itself, braces included.
    static constexpr std::string_view SessionRewardedCountKey = "{0}_session_rewarded";
    // Stored text: rewarded impressions per session, oldest first, joined with "-".
    static constexpr std::string_view RewardedSessionHistoryKey = "rewarded_session_count";
    // Stored int, then event name: the fixed rule that sends every fullscreen revenue once a day had enough.
    static constexpr std::string_view FullscreenIapEvent = "aeo_revenue_fullscreen_iap";
    static constexpr size_t kMaxSessions = 10;
    static constexpr size_t kLongParamPiece = 100;

    // Rewarded impressions per session, the current one last; filled from the stored history on first update.
    static inline std::vector<int> sessionRewardedAdList;
    // The rewarded cache size once computed; 0 until then or until remote values are activated.
    static inline int64_t cacheRewardedAdMaxSize = 0;
    static inline std::optional<ActiveConfig> activeConfig;
    // An active-day (consecutive-day) event is due; the session start's day count sets them.
    static inline bool activeEventStatus = false;
    static inline bool conActiveEventStatus = false;

    // Fills the SDK core's hooks with this class's operations (day flags, remote-configuration start and activation,
    // sent-event counting, level rules, the A/B user property). The SDK start calls it before analytics starts.
    static void ConnectHooks();

    // Ad reporting.

    // Sends "ad_request", "ad_filled" or "ad_request_failed"; a fill also counts the tROAS floors it reached.
    // `cache_size` below 0 and `revenue` of 0 or less leave their parameters out.
    static void TriggerAdRequestEvent(const std::string& event_name, const std::string& format,
                                      const std::string& waterfallConfig, const std::string& requestType,
                                      const std::string& requestKey, int cache_size, const std::string& failReason,
                                      const std::string& waterfall, double revenue);
    // Acts on DisplayFailed, RevenuePaid and Dismiss; other steps do nothing. `revenue` in US dollars for one
    // impression, the times in milliseconds.
    static void TriggerAdLifecycleEvent(AdLifecycle adLifecycle, const std::string& unitId, const std::string& source,
                                        const std::string& format, const std::string& placement,
                                        const std::string& waterfall, const std::string& requestKey,
                                        const std::string& rewardData, double revenue, bool isRewardReceived,
                                        const std::string& failReason, int cache_size, int storage_time,
                                        int impressionTime);
    // "ad_impression_patch" with the parameters of "ad_impression", nothing else.
    static void TriggerPatchAdDisplayedEvent(const std::string& unitId, double revenue, const std::string& source,
                                             const std::string& format, const std::string& placement,
                                             const std::string& waterfall, const std::string& requestKey,
                                             int cache_size, int storage_time);
    // Adds "app_version" unless present.
    static ParamMap FillCustomData(ParamMap customData = {});
    // Counts the fill against every floor of the tROAS rules of that format code that `revenue` × 1000 reaches.
    static void AnalyticFillEcpm(int format, double revenue);
    // Adds `text` under `key`, or, past 100 characters, in pieces of 100 under key_0, key_1, ...; empty adds nothing.
    static void DealLongParam(ParamMap& map, const std::string& key, const std::string& text);

    // Opens the rewarded history's entry of a new session (once, when the ads are ready).
    static void SessionStart();
    // Counts one rewarded impression in the current session's entry, or opens the entry when the session has none.
    static void SaveSessionRewardedAd();
    // The rewarded cache size: the first user layer that the busiest recent session falls into, else the remote
    // maximum. Kept, once not 0, until remote values are activated again.
    static int64_t RewardedAdsCacheMax();
    // Sends the event and sets the user property once per name and value, ever.
    static void ABUserProperty(const std::string& name, const std::string& param, const std::string& value);

    // Event rules.

    // Parses the lists not held yet (tCPA, tROAS, Accrue, Session, Impression); each list on its own.
    static void InitializeEventConfig();
    // Forgets every parsed list, the day config and the rewarded cache size; the next use reads the activated
    // remote values again. Main thread.
    static void OnConfigUpdated();
    // The parsed list of a type; empty when there is none.
    static std::vector<EventConfig> Rules(EventType type);
    // The gate every rule passes before it may fire; it may restart the rule's counters.
    static bool CheckEventConfig(const EventConfig& rule);
    // Restarts the rule's counters in the current period.
    static void Reset(const EventConfig& rule);
    // The plain output: the event without parameters, mirrored to attribution by `af_event_name`.
    static void SendEvent(const EventConfig& rule);
    // The revenue output: "currency" "USD" and "value" `value_rate` × amount, mirrored with the value.
    static void SendRevenueEvent(const EventConfig& rule, float amount);

    static void TriggerSessionEvent();
    static void TriggerImpressionEvent(double revenue);
    static void TriggerAccrueEvent(AccrueEventId accrueEventId);
    static void TriggerLevelEvent(AccrueEventId accrueEventId, int levelId);
    static void TriggerTcpaEvent(double revenue);
    static void TriggerTroasEvent(double revenue);
    static void TriggerFullscreenIAPEvent(double revenue, const std::string& currency);
    static void TriggerActiveEvent(bool consecutive);
    // At remote-configuration start, before this run's defaults: the due day events, then the session rules.
    static void TriggerRemoteConfigEvents();
    static void HandleLevelSuccessEvent(int levelId);

    // Forgets everything this process held (a simulated restart in tests); stored counters are kept.
    static void ResetProcessState();

private:
    // The double that the float's shortest text names: 0.012f travels, and compares with doubles, as 0.012, not as
    // its widened 0.0120000001.
    static double FloatAsDouble(float value);
    static void OnRevenuePaid(const std::string& unitId, double revenue, const std::string& source,
                              const std::string& format, const std::string& placement, const std::string& waterfall,
                              const std::string& requestKey, int cache_size, int storage_time);
    static void OnDisplayFailed(const std::string& unitId, const std::string& source, const std::string& format,
                                const std::string& placement, const std::string& waterfall,
                                const std::string& requestKey, const std::string& rewardData,
                                const std::string& failReason);
    static void OnDismiss(const std::string& unitId, const std::string& source, const std::string& format,
                          const std::string& placement, const std::string& waterfall, const std::string& requestKey,
                          const std::string& rewardData, bool isRewardReceived, int impressionTime);
    // Adds the revenue to the stored sum of every passing rule of `type` (single precision); a sum that reached its
    // threshold counts a firing and goes to `fire` with the rule and the sum.
    template <class Fire> static void AddToRevenueSums(EventType type, double revenue, Fire&& fire);
    // The output of a firing rule that sends the plain event unless it is hidden.
    static void FireHiddenOrPlain(const EventConfig& rule);
    // The output of a firing rule that sends a revenue event (with `event_value` when set) unless it is hidden.
    static void FireHiddenOrRevenue(const EventConfig& rule, float amount);
    // The output of a firing rule that sends a revenue event of `event_value` when set, else the plain event,
    // unless it is hidden; false when it was hidden.
    static bool FireHiddenOrFixed(const EventConfig& rule);
};

} // namespace Lumafen
