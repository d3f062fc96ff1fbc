// The ad-reporting half of EventManager: request and lifecycle events, the revenue handler, the rewarded session
// history and the A/B property.
#include "sdk/core/EventManager.h"

#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AdParameter.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AnalyticsPreference.h"
#include "sdk/core/FacebookPlatform.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/StatusConst.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

namespace Lumafen {

namespace {

using engine::PlayerPrefs;

// The members the ads code gives these steps.
constexpr auto kDisplayFailed = static_cast<AdLifecycle>(4);
constexpr auto kRevenuePaid = static_cast<AdLifecycle>(5);
constexpr auto kDismiss = static_cast<AdLifecycle>(6);

// Turns a literal into a std::string first, so the ParamValue is built from a string object and
// not from a char pointer.
ParamValue Text(const std::string& text) { return text; }

// Maps the format names used by the callers to the numbers stored in the rules' `pre_ecpm`
// entries. Whatever is neither "INTER" nor "REWARDED" gets 2, so "APPOPEN", banner names and an
// empty text all share one code.
int FormatCode(const std::string& format)
{
    if (format == "INTER")
        return 0;
    if (format == "REWARDED")
        return 1;
    return 2;
}

// Byte length of the first `count` characters of `text` (UTF-8), so that a piece never splits a character.
size_t PrefixBytes(std::string_view text, size_t count)
{
    // Walks the bytes and counts only those that start a character; with fewer than `count`
    // characters the loop runs out and the whole size is returned. For the bytes C3 A9 61 62 ("é",
    // "a", "b") and a count of 1, the walk stops at index 2, so both bytes of "é" stay together.
    size_t i = 0;
    for (size_t seen = 0; i < text.size(); ++i) {
        // In UTF-8 a byte of the form 10xxxxxx continues the character before it, so it is passed
        // over without being counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Tested only at a byte that starts a character, so the continuation bytes of the last
        // counted character are already included.
        if (seen == count)
            break;
        ++seen;
    }
    return i;
}

// The parameters of "ad_impression" and "ad_impression_patch".
ParamMap ImpressionParams(const std::string& unitId, double revenue, const std::string& source,
                          const std::string& format, const std::string& placement, const std::string& waterfall,
                          const std::string& requestKey, int cache_size)
{
    // Here "ad_platform" is the mediation platform and the network goes to "ad_source"; the
    // "ad_result" events put the network in "ad_platform" instead.
    ParamMap p{{"currency", Text("USD")},
               {"value", revenue},
               {"ad_source", source},
               {AdParameter::AdPlatform, std::string(EventManager::MediationPlatform)},
               {AdParameter::AdFormat, format},
               {"ad_unit_name", unitId},
               {AdParameter::AdPlacement, placement},
               {AdParameter::AdWaterfall, waterfall},
               {AdParameter::OrvelRequestKey, requestKey}};
    // Only a negative size means unknown. A cache size of 0 is a real value and is reported.
    if (cache_size >= 0)
        p.Set(AdParameter::AdCache, int32_t{cache_size});
    return p;
}

// A text of whole numbers joined with "-"; pieces that are not whole numbers are left out.
std::vector<int> ReadHistory(const std::string& text, bool& clean)
{
    // "3-0-5" gives {3, 0, 5}. "3--x5" has the pieces "3", "" and "x5", so it gives {3} and sets
    // `clean` to false. Since "-" separates the pieces, no negative number can come out.
    std::vector<int> list;
    clean = true;
    size_t begin = 0;
    // The comparison includes the end position, so a trailing "-" yields one last empty piece and
    // is noticed as unclean. An empty text is a single empty piece and is unclean too.
    while (begin <= text.size()) {
        size_t end = text.find('-', begin);
        if (end == std::string::npos)
            end = text.size();
        int value = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked as well: "3a" would otherwise pass as 3. A number too large for int sets `ec`
        // and is left out.
        if (begin < end && ec == std::errc() && ptr == text.data() + end)
            list.push_back(value);
        else
            clean = false;
        begin = end + 1;
    }
    return list;
}

// The inverse of ReadHistory for lists without negative numbers; an empty list gives an empty
// text.
std::string JoinHistory(const std::vector<int>& list) { return fmt::format("{}", fmt::join(list, "-")); }

} // namespace

void EventManager::TriggerAdRequestEvent(const std::string& event_name, const std::string& format,
                                         const std::string& waterfallConfig, const std::string& requestType,
                                         const std::string& requestKey, int cache_size, const std::string& failReason,
                                         const std::string& waterfall, double revenue)
{
    ParamMap p{{"request_type", requestType},
               {"request_config", waterfallConfig},
               {AdParameter::AdFormat, format},
               {AdParameter::OrvelRequestKey, requestKey},
               {"waterfall", waterfall}};
    // As in ImpressionParams, 0 is reported and only a negative size is left out.
    if (cache_size >= 0)
        p.Set(AdParameter::AdCache, int32_t{cache_size});
    if (revenue > 0)
        p.Set(AdParameter::AdRevenue, revenue);
    // A long reason is spread over several numbered parameters, and an empty one, as with a
    // successful request, adds no parameter.
    DealLongParam(p, AdParameter::FailReason, failReason);
    AnalyticsManager::SendEvent(event_name, p);
    // Only a fill feeds the floor counts. The raw revenue is passed on even when it was 0 or less
    // and therefore left out of the event.
    if (event_name == "ad_filled")
        AnalyticFillEcpm(FormatCode(format), revenue);
}

void EventManager::DealLongParam(ParamMap& map, const std::string& key, const std::string& text)
{
    if (text.empty())
        return;
    // A view into `text`, which outlives the loop; each piece is copied into its own string before
    // it enters the map.
    std::string_view rest = text;
    // The prefix of 100 characters covers the whole text exactly when the text has at most 100
    // characters, so this decides by characters and not by bytes. Such a text keeps the plain key
    // without a number.
    if (PrefixBytes(rest, kLongParamPiece) == rest.size()) {
        map.Set(key, text);
        return;
    }
    // 250 characters give key_0 and key_1 with 100 each and key_2 with 50. Each round removes at
    // least one byte from the non-empty rest, so the loop ends.
    for (int index = 0; !rest.empty(); ++index) {
        const size_t bytes = PrefixBytes(rest, kLongParamPiece);
        map.Set(fmt::format("{}_{}", key, index), std::string(rest.substr(0, bytes)));
        rest.remove_prefix(bytes);
    }
}

void EventManager::AnalyticFillEcpm(int format, double revenue)
{
    // Rules only returns lists that are already parsed, so this has to come first; otherwise a
    // fill before the first trigger would find no floors.
    InitializeEventConfig();
    const std::vector<EventConfig> rules = Rules(EventType::tROAS);
    // One set for all the rules of this fill: a floor named by several rules is counted once per
    // fill, not once per rule.
    std::set<float> counted;
    for (const auto& rule : rules) {
        for (const auto& pre : rule.pre_ecpm) {
            // The insert must stay last in the chain, so that a floor is marked as counted only
            // after its format and height have matched. A revenue of 0.0125 is 12.5 per thousand:
            // floors 5 and 10 are counted, 15 is not. FloatAsDouble makes a floor of 0.1f compare
            // as 0.1 and not as its slightly larger widened value.
            if (pre.format != format || FloatAsDouble(pre.ecpm) > revenue * 1000 || !counted.insert(pre.ecpm).second)
                continue;
            // CheckEventConfig reads these counts back for the `pre_ecpm` conditions, with the
            // same format code and floor as the key.
            AnalyticsPreference::SetAdFillEcpmCount(format, pre.ecpm);
            LumaLogger::Log(TAG, fmt::format("Ad {} set to ecpm {}", format, pre.ecpm));
        }
    }
}

void EventManager::TriggerAdLifecycleEvent(AdLifecycle adLifecycle, const std::string& unitId,
                                           const std::string& source, const std::string& format,
                                           const std::string& placement, const std::string& waterfall,
                                           const std::string& requestKey, const std::string& rewardData,
                                           double revenue, bool isRewardReceived, const std::string& failReason,
                                           int cache_size, int storage_time, int impressionTime)
{
    // Each handler gets only the arguments its step uses, so values passed for another step are
    // ignored, such as a revenue given with a dismissal.
    if (adLifecycle == kDisplayFailed)
        OnDisplayFailed(unitId, source, format, placement, waterfall, requestKey, rewardData, failReason);
    else if (adLifecycle == kRevenuePaid)
        OnRevenuePaid(unitId, revenue, source, format, placement, waterfall, requestKey, cache_size, storage_time);
    else if (adLifecycle == kDismiss)
        OnDismiss(unitId, source, format, placement, waterfall, requestKey, rewardData, isRewardReceived,
                  impressionTime);
}

void EventManager::OnRevenuePaid(const std::string& unitId, double revenue, const std::string& source,
                                 const std::string& format, const std::string& placement,
                                 const std::string& waterfall, const std::string& requestKey, int cache_size,
                                 int storage_time)
{
    LumaLogger::Log("LumaAds", fmt::format("{} value : {}", unitId, revenue));
    // Goes out for every format, before any rule or format-specific event.
    AnalyticsManager::SendEvent("ad_impression", ImpressionParams(unitId, revenue, source, format, placement,
                                                                  waterfall, requestKey, cache_size));
    LumaEventHandler::AdTrackEvent(unitId, format, revenue, source, placement);

    // These three run for every format, with the revenue of this one impression. The impression
    // rules compare it alone, while the tCPA and tROAS rules add it to their stored sums, so
    // calling this handler twice for one impression would count the money twice.
    TriggerImpressionEvent(revenue);
    TriggerTcpaEvent(revenue);
    TriggerTroasEvent(revenue);

    // May be null when the platform is not available, so each use below checks it first.
    const auto social = AnalyticsManager::GetAnalyticsPlatform<FacebookPlatform>();
    if (social && FirebaseRemoteConfig::GetBoolValue(FirebaseRemoteConfig::fb_ads_to_purchase, false))
        social->SendIAAAdEvent(static_cast<float>(revenue));

    // The parameters shared by the per-format events below; `storage_time` appears only here and
    // not in "ad_impression".
    const ParamMap shown{{AdParameter::OrvelScene, placement},
                         {AdParameter::OrvelRequestKey, requestKey},
                         {AdParameter::OrvelAdId, unitId},
                         {AdParameter::OrvelStorageTime, int32_t{storage_time}}};
    // Rewarded and interstitial impressions count as activities for the Accrue rules and feed the
    // fullscreen revenue rule; the other formats do neither.
    if (format == "REWARDED") {
        TriggerAccrueEvent(AccrueEventId::Rewarded);
        TriggerFullscreenIAPEvent(revenue, "USD");
        AnalyticsManager::SendEvent("reward_ad_impression", shown);
        if (social)
            social->SendRewardedAdShow();
        // Extends the history from which RewardedAdsCacheMax later picks the cache size.
        SaveSessionRewardedAd();
    } else if (format == "INTER") {
        TriggerAccrueEvent(AccrueEventId::Interstitial);
        TriggerFullscreenIAPEvent(revenue, "USD");
        // A running total in the preferences; nothing in this class resets it at a new session or
        // day.
        PlayerPrefs::SetInt(StatusConst::Interstitials, PlayerPrefs::GetInt(StatusConst::Interstitials, 0) + 1);
        AnalyticsManager::SendEvent("interstitial_ad_impression", shown);
        if (social)
            social->SendInterstitialShow();
    } else if (format != "APPOPEN") {
        AnalyticsManager::SendEvent("banner_ad_impression", shown);
    }
}

void EventManager::OnDisplayFailed(const std::string& unitId, const std::string& source, const std::string& format,
                                   const std::string& placement, const std::string& waterfall,
                                   const std::string& requestKey, const std::string& rewardData,
                                   const std::string& failReason)
{
    // Two maps are built because the two events name the same facts differently: the unit, the
    // placement and the error text each have another key in `shown`.
    ParamMap result{{AdParameter::AdFormat, format},
                    {AdParameter::AdUnitId, unitId},
                    {AdParameter::AdPlacement, placement},
                    {AdParameter::AdPlatform, source},
                    {AdParameter::AdResult, EnumName{"Failed"}},
                    {AdParameter::AdWaterfall, waterfall},
                    {AdParameter::OrvelRequestKey, requestKey}};
    ParamMap shown{{AdParameter::OrvelScene, placement},
                   {AdParameter::OrvelRequestKey, requestKey},
                   {AdParameter::OrvelAdId, unitId}};
    // Each call splits on its own, so a reason of 150 characters becomes two numbered parameters
    // in both maps.
    DealLongParam(result, AdParameter::FailReason, failReason);
    DealLongParam(shown, AdParameter::OrvelErrorMsg, failReason);
    if (format == "REWARDED" && !rewardData.empty())
        result.Set(AdParameter::AdReward, rewardData);
    // Sent for every format; the second, format-specific event follows only for rewarded and
    // interstitial ads.
    AnalyticsManager::SendEvent("ad_result", result);
    if (format == "REWARDED")
        AnalyticsManager::SendEvent("reward_ad_display_faile", shown);
    else if (format == "INTER")
        AnalyticsManager::SendEvent("interstitial_ad_display_failed", shown);
}

void EventManager::OnDismiss(const std::string& unitId, const std::string& source, const std::string& format,
                             const std::string& placement, const std::string& waterfall,
                             const std::string& requestKey, const std::string& rewardData, bool isRewardReceived,
                             int impressionTime)
{
    ParamMap result{{AdParameter::AdFormat, format},
                    {AdParameter::AdUnitId, unitId},
                    {AdParameter::AdPlacement, placement},
                    {AdParameter::AdPlatform, source},
                    {AdParameter::AdWaterfall, waterfall},
                    {AdParameter::OrvelRequestKey, requestKey}};
    // Only a rewarded ad can end as "Break", when it was closed before the reward was received.
    // For the other formats closing is itself the success.
    if (format == "REWARDED") {
        if (!rewardData.empty())
            result.Set(AdParameter::AdReward, rewardData);
        result.Set(AdParameter::AdResult, EnumName{isRewardReceived ? "Success" : "Break"});
        // The only event of this step that carries the time on screen.
        AnalyticsManager::SendEvent("reward_ad_over", ParamMap{{AdParameter::OrvelScene, placement},
                                                               {AdParameter::OrvelRequestKey, requestKey},
                                                               {AdParameter::OrvelAdId, unitId},
                                                               {AdParameter::OrvelImpressionTime, int32_t{impressionTime}},
                                                               {AdParameter::OrvelNetworkName, source},
                                                               {AdParameter::OrvelRewarded, isRewardReceived}});
    } else {
        result.Set(AdParameter::AdResult, EnumName{"Success"});
    }
    AnalyticsManager::SendEvent("ad_result", result);
}

void EventManager::TriggerPatchAdDisplayedEvent(const std::string& unitId, double revenue, const std::string& source,
                                                const std::string& format, const std::string& placement,
                                                const std::string& waterfall, const std::string& requestKey,
                                                int cache_size, int storage_time)
{
    (void)storage_time;
    // Only this event is sent: no rule runs and no sum, counter or session history changes, so a
    // patch does not count the impression's revenue again.
    AnalyticsManager::SendEvent("ad_impression_patch", ImpressionParams(unitId, revenue, source, format, placement,
                                                                        waterfall, requestKey, cache_size));
}

ParamMap EventManager::FillCustomData(ParamMap customData)
{
    // A version supplied by the caller wins. The map was taken by value, so the caller's own map
    // stays as it was.
    if (!customData.Contains("app_version"))
        customData.Set("app_version", engine::Application::Version());
    return customData;
}

void EventManager::SessionStart()
{
    // Removing the count first makes the next call take its "no session yet" branch and append a 0
    // entry. Without it, the start would be counted as one more rewarded impression of the
    // previous session.
    PlayerPrefs::DeleteKey(SessionRewardedCountKey);
    SaveSessionRewardedAd();
}

void EventManager::SaveSessionRewardedAd()
{
    // The stored text is read only while the list in memory is empty, in practice on the first
    // update of the process. Later updates trust the list and only write.
    if (sessionRewardedAdList.empty()) {
        const std::string stored = PlayerPrefs::GetString(RewardedSessionHistoryKey, "");
        if (!stored.empty()) {
            bool clean = true;
            sessionRewardedAdList = ReadHistory(stored, clean);
            // Failing on the same text at every impression would stop the history for good: keep what reads.
            if (!clean)
                engine::Log::Warning("Rewarded history \"{}\" has pieces that are not numbers; kept as {}", stored,
                                     JoinHistory(sessionRewardedAdList));
        }
    }
    // The key marks an open session. With the history "2-5" and a count of 5, one impression
    // stores 6 and "2-6"; a SessionStart after that gives "2-6-0".
    if (PlayerPrefs::HasKey(SessionRewardedCountKey)) {
        const int count = PlayerPrefs::GetInt(SessionRewardedCountKey, 0) + 1;
        // The count can exist without a readable history. The entry then starts from the stored
        // count, so the impressions already counted in this session are kept.
        if (sessionRewardedAdList.empty())
            sessionRewardedAdList.push_back(count);
        else
            ++sessionRewardedAdList.back();
        PlayerPrefs::SetInt(SessionRewardedCountKey, count);
    } else {
        sessionRewardedAdList.push_back(0);
        PlayerPrefs::SetInt(SessionRewardedCountKey, 0);
    }
    // Drops the oldest entries at the front; the current session is at the back and is never the
    // one removed.
    while (sessionRewardedAdList.size() > kMaxSessions)
        sessionRewardedAdList.erase(sessionRewardedAdList.begin());
    const std::string text = JoinHistory(sessionRewardedAdList);
    PlayerPrefs::SetString(RewardedSessionHistoryKey, text);
    LumaLogger::Log("Rewarded history: " + text);
}

int64_t EventManager::RewardedAdsCacheMax()
{
    // 0 stands for "not computed yet". OnConfigUpdated puts it back so that new remote values take
    // effect.
    if (cacheRewardedAdMaxSize != 0)
        return cacheRewardedAdMaxSize;
    // Set before the layers are read, so the remote maximum, or 4 without one, stays when no layer
    // matches or the text does not parse.
    cacheRewardedAdMaxSize = FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::rewarded_ad_cache_max, 4);
    const std::string text = FirebaseRemoteConfig::GetStringValue(FirebaseRemoteConfig::rewarded_ad_user_layer, "");
    if (!text.empty()) {
        try {
            // Works on the list in memory and does not load the stored history itself, so
            // SessionStart should have run before. With an empty list the peak is 0, and the size
            // chosen from it is then kept.
            const auto& list = sessionRewardedAdList;
            for (const auto& layer : ParseRewardedAdCacheLayers(text)) {
                int peak = 0;
                // The last entry is the session still running and is left out, so at least two
                // entries are needed. This also keeps the upper bound of the clamp at 1 or more,
                // as std::clamp requires.
                if (list.size() >= 2) {
                    const size_t before = list.size() - 1;
                    const size_t taken = std::clamp<size_t>(std::max(layer.session_count, 1), 1, before);
                    // For the list {1, 7, 2, 3} and a `session_count` of 2, `before` is 3 and
                    // `taken` is 2, so the range holds 7 and 2 and the peak is 7. A
                    // `session_count` of 0 is raised to 1, and one of 9 is cut to 3.
                    peak = *std::max_element(list.end() - 1 - static_cast<ptrdiff_t>(taken), list.end() - 1);
                }
                LumaLogger::Log(TAG, fmt::format("maxSize: {}, min_threshold: {}, max_threshold: {}", peak,
                                                 layer.min_threshold, layer.max_threshold));
                // Both bounds are inclusive and the first matching layer wins, so the order of the
                // layers in the remote text matters where their ranges overlap.
                if (layer.min_threshold <= peak && peak <= layer.max_threshold) {
                    cacheRewardedAdMaxSize = layer.cache_size;
                    break;
                }
            }
        } catch (const engine::JsonReadError& e) {
            LumaLogger::LogError(TAG, fmt::format("Parse rewarded_ad_user_layer failed. {}", e.what()));
        }
    }
    LumaLogger::Log(TAG, fmt::format("cacheRewardedAdMaxSize: {}", cacheRewardedAdMaxSize));
    return cacheRewardedAdMaxSize;
}

void EventManager::ABUserProperty(const std::string& name, const std::string& param, const std::string& value)
{
    // The key joins name and value, for example "group_B", so a new value of the same name is sent
    // again, while going back to an earlier value is not. `param` plays no part in it.
    const std::string key = name + "_" + value;
    if (PlayerPrefs::HasKey(key))
        return;
    // Stored before sending, so a nested or later call with the same pair returns early, also
    // after a restart.
    PlayerPrefs::SetInt(key, 1);
    AnalyticsManager::SendEvent(name, param, value);
    AnalyticsManager::UserProperty(name, value);
}

} // namespace Lumafen
