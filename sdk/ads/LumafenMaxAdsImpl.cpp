/*
 * Sets up the mediation SDK and sends the app's ad calls to the implementation chosen for the
 * format. Initialize stores the settings and starts the SDK; the strategies are built later, in
 * OnSdkInitialized, from the remote configuration. Until then their pointers are null, and the
 * interstitial, rewarded and app-open calls return false. Native cache callbacks take another
 * path: a shared proxy passes them to HandleBackgroundCallback, which moves them to the main
 * thread and sorts them into banner and interstitial. Interstitial and app-open shows must first
 * pass the caps measured from the shared Ad::AdHiddenTime.
 */
#include "sdk/ads/LumafenMaxAdsImpl.h"

#include "engine/app/Clock.h"
#include "engine/core/Object.h"
#include "platform/CrashReports.h"
#include "platform/HeaderBiddingSdk.h"
#include "platform/LumaMaxAdsManager.h"
#include "platform/MediationSdk.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/AppOpenAds.h"
#include "sdk/ads/BannerAds.h"
#include "sdk/ads/InterstitialAdsCsv1.h"
#include "sdk/ads/InterstitialAdsCsv7.h"
#include "sdk/ads/InterstitialAdsCsv7_2.h"
#include "sdk/ads/InterstitialAdsCsv7_3.h"
#include "sdk/ads/LumafenSDK.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/ads/RewardedAdsCsv1.h"
#include "sdk/ads/RewardedAdsCsv3.h"
#include "sdk/ads/RewardedAdsCsv7.h"
#include "sdk/ads/RewardedAdsCsv8.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/LumafenSdk.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"
#include "sdk/core/StatusManager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Lumafen {

namespace {

platform::MediationSdk& Mediation() { return *platform::MediationSdk::Current(); }

// Reports the problem as non-fatal; the callers then go on as if no configuration had been given.
void ReportException(const std::string& type, const std::string& message)
{
    LumaLogger::LogError(message);
    platform::CrashReports::Current()->ReportNonFatal(type, message);
}

// Holds no state and no pointer to a LumafenMaxAdsImpl: it forwards to a static method, so the
// native side may keep it beyond the life of the implementation. The shorter overload passes
// nullopt, which keeps a missing second argument apart from an empty one.
class LumaBackgroundCallbackProxy : public platform::LumaBackgroundCallback {
public:
    void onEvent(const std::string& function, const std::string& args) override
    {
        LumafenMaxAdsImpl::HandleBackgroundCallback(function, args, std::nullopt);
    }
    void onEvent(const std::string& function, const std::string& args, const std::string& args1) override
    {
        LumafenMaxAdsImpl::HandleBackgroundCallback(function, args, args1);
    }
};

std::string ConfigText(const std::optional<InterLogicConfig::Config>& config)
{
    return config ? config->ToString() : std::string("null");
}

} // namespace

LumafenMaxAdsImpl::LumafenMaxAdsImpl() = default;

LumafenMaxAdsImpl::~LumafenMaxAdsImpl()
{
    // Zero stands for no subscription. The subscribed lambda captures this, so it must be removed
    // before the object goes.
    if (m_InitSubscription != 0)
        MediationCallbacks::Unsubscribe(m_InitSubscription);
}

std::shared_ptr<platform::LumaBackgroundCallback> LumafenMaxAdsImpl::BackgroundCallback()
{
    // Made on the first call and shared by every caller after that.
    static const auto proxy = std::make_shared<LumaBackgroundCallbackProxy>();
    return proxy;
}

// Order matters: the configuration is stored before InitAmazon reads it, and the listener,
// consent, extra parameters and init subscription are in place before InitializeSdk, whose event
// builds the strategies.
void LumafenMaxAdsImpl::Initialize(const AdSdkConfig& config)
{
    LumaLogger::Log("Init Ad");
    AdSdkConfig filled = config;
    if (const LumafenSettings* settings = LumafenSettings::NullableInstance()) {
        // Settings win over the caller's values even when empty; an empty banner id, for one,
        // switches banners off. Fields not listed here, such as appOpenAdUnitId and the frequency
        // caps, stay as given.
        filled.amazonAppId = settings->AndroidAmazonAppId;
        filled.amazonBannerId = settings->AndroidAmazonBannerId;
        filled.interstitialAdUnitId = settings->AndroidInterstitialAdUnitId;
        filled.rewardedAdUnitId = settings->AndroidRewardedAdUnitId;
        filled.bannerAdUnitId = settings->AndroidBannerAdUnitId;
        filled.storeURL = settings->AndroidStoreURL;
    } else {
        LumaLogger::LogError("LumaAds: no SDK settings; the ad units stay as given");
    }
    // Read once and kept, so that the retry setting below and the strategy built in
    // OnSdkInitialized follow the same number.
    m_RewardedStrategy = FirebaseRemoteConfig::RewardedAdCsConfig();
    AnalyticsManager::SendEvent("ad_init_start");
    adSdkConfig = std::move(filled);

    auto& sdk = Mediation();
    sdk.SetListener(MediationCallbacks::Listener());
    SetConsentStatus(PrivacyManager::HasUserConsent());
    sdk.SetVerboseLogging(LumafenSdk::IsDebugMode);
    sdk.SetCreativeDebuggerEnabled(LumafenSdk::IsDebugMode);
    sdk.SetExceptionHandlerEnabled(true);
    // A failure here is logged and initialization goes on. If InitAmazon throws, the user id is
    // skipped too.
    try {
        InitAmazon();
        const std::optional<std::string> idfv = StatusManager::GetIDFV();
        if (idfv && !idfv->empty())
            sdk.SetUserId(*idfv);
    } catch (const std::exception& exception) {
        AnalyticsManager::SendEvent("ad_init_catch");
        LumaLogger::Log(std::string("LumaAds init error : ") + exception.what());
    }
    // Strategies 7 and 8 add REWARDED to the list; 3 and below leave it at INTER.
    sdk.SetExtraParameter("disable_auto_retry_ad_formats", m_RewardedStrategy > 3 ? "INTER,REWARDED" : "INTER");
    const std::string disabledUnits =
        FirebaseRemoteConfig::GetStringValue(FirebaseRemoteConfig::disable_ads_cache_units, "");
    if (!disabledUnits.empty())
        sdk.SetExtraParameter("disable_b2b_ad_unit_ids", disabledUnits);

    InterstitialAds::MediationInitialized = [] { return Mediation().IsInitialized(); };
    if (m_InitSubscription == 0)
        m_InitSubscription = MediationCallbacks::SubscribeInitialized(
            [this](const platform::MediationSdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    sdk.InitializeSdk();
}

void LumafenMaxAdsImpl::InitAmazon()
{
    // No app id means no header bidding; the rest of Initialize is unaffected.
    if (adSdkConfig.amazonAppId.empty())
        return;
    auto bidding = platform::HeaderBiddingSdk::Current();
    bidding->Initialize(adSdkConfig.amazonAppId);
    bidding->EnableLogging(true);
    bidding->SetRichMediaPolicy({"1.0", "2.0", "3.0"});
    bidding->SetAdNetwork(std::string(EventManager::MediationPlatform));
}

void LumafenMaxAdsImpl::SetConsentStatus(bool enabled) { Mediation().SetHasUserConsent(enabled); }

void LumafenMaxAdsImpl::DeserializeTopAdConfig()
{
    // Cleared first, so empty or unreadable text leaves no floors rather than old ones. Empty text
    // is not reported as an error.
    topAdConfig.reset();
    const std::string text = FirebaseRemoteConfig::TopAdConfig();
    if (text.empty())
        return;
    std::string error;
    std::optional<TopAdConfig> parsed = engine::JsonTo<TopAdConfig>(text, &error);
    if (!parsed) {
        ReportException("JsonReadError", "ads_config_info is not a floor configuration: " + error);
        return;
    }
    topAdConfig = std::move(parsed);
}

// Picks the configuration with the greatest day below StatusManager::Days. With entries for days
// 0, 3 and 7, a count of 5 gives the entry for 3, while a count of 3 gives the one for 0, as the
// comparison is strict. Empty text, a JSON null, a list without a match and unreadable text all
// give nullopt, and the caller falls back to the plain logic value.
std::optional<InterLogicConfig::Config> LumafenMaxAdsImpl::ResolveInterConfig()
{
    const std::string text = FirebaseRemoteConfig::GetStringValue(FirebaseRemoteConfig::inter_config_with_lifecycle, "");
    if (text.empty())
        return std::nullopt;
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    std::vector<InterLogicConfig> entries;
    std::string error = parsed.error;
    bool readable = parsed.value.has_value() && (parsed.value->is_null() || parsed.value->is_array());
    if (readable && parsed.value->is_array()) {
        for (const engine::Json& item : *parsed.value) {
            if (item.is_null())
                continue;
            InterLogicConfig entry;
            // One bad entry rejects the whole list, so a partly read schedule is never used.
            if (!engine::JsonGet(item, entry, &error)) {
                readable = false;
                break;
            }
            entries.push_back(std::move(entry));
        }
    } else if (parsed.value && !parsed.value->is_null()) {
        error = "expected a list";
    }
    if (!readable) {
        ReportException("JsonReadError", "inter_config_with_lifecycle is not a list of day configurations: " + error);
        return std::nullopt;
    }
    if (entries.empty())
        return std::nullopt;
    // The loop below keeps the last match, so ascending days make the latest one win; the stable
    // sort lets the later of two entries with equal days win.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InterLogicConfig& a, const InterLogicConfig& b) { return a.day < b.day; });
    const int days = StatusManager::Days();
    std::optional<InterLogicConfig::Config> result;
    // An entry without a config does not clear an earlier choice: if day 3 has none, day 0 stays
    // in force.
    for (const auto& entry : entries)
        if (entry.day < days && entry.config)
            result = entry.config;
    LumaLogger::Log("LumaAdsInter", fmt::format("installDays: {}, logicConfig: {}", days, ConfigText(result)));
    return result;
}

void LumafenMaxAdsImpl::OnSdkInitialized(const platform::MediationSdkConfiguration& configuration)
{
    // The mediation SDK raises its event once; a second one must not make a second set of strategies.
    if (m_Ready)
        return;
    m_Ready = true;
    AnalyticsManager::SendEvent("ad_init_success");
    DeserializeTopAdConfig();
    LumaLogger::Log("LumaAds result  ConsentFlowUserGeography : " + platform::Name(configuration.UserGeography));
    // Must come before the strategies, as InterstitialAdsCsv7 sends its first request from its
    // constructor.
    platform::LumaMaxAdsManager::Current()->initialize(LumaLogger::IsVerboseLoggingEnabled(), BackgroundCallback());

    if (!adSdkConfig.appOpenAdUnitId.empty())
        appOpenAdsImpl = std::make_unique<AppOpenAds>(adSdkConfig.appOpenAdUnitId);

    if (!adSdkConfig.interstitialAdUnitId.empty()) {
        const std::optional<InterLogicConfig::Config> logicConfig = ResolveInterConfig();
        // The day configuration's logic takes precedence over the plain remote value. A result
        // other than 2 or 3, including the default 0, selects InterstitialAdsCsv7 below.
        const int64_t logic = logicConfig
                                  ? logicConfig->logic
                                  : FirebaseRemoteConfig::GetLongValue(FirebaseRemoteConfig::interstitial_logic_config, 0);
        const auto& unit = adSdkConfig.interstitialAdUnitId;
        const auto& slot = adSdkConfig.amazonInterstitialAdId;
        if (FirebaseRemoteConfig::IsSingleInterstitialId()) {
            interstitialAdsCsv1Impl = std::make_unique<InterstitialAdsCsv1>(unit, slot);
        } else {
            // Points into topAdConfig, which must not be reset while a strategy still reads it.
            // Null when no floors were read.
            const std::vector<AdConfigInfo>* floors = topAdConfig ? &topAdConfig->interstitial : nullptr;
            if (logic == 3)
                interstitialAdsImpl = std::make_unique<InterstitialAdsCsv7_3>(unit, slot, floors, logicConfig);
            else if (logic == 2)
                interstitialAdsImpl = std::make_unique<InterstitialAdsCsv7_2>(unit, slot, floors, logicConfig);
            else
                interstitialAdsImpl = std::make_unique<InterstitialAdsCsv7>(unit, slot, floors, logicConfig);
        }
    }

    if (IsBannerEnabled())
        BannerAds::InitBannerAds(adSdkConfig.bannerAdUnitId, adSdkConfig.amazonAppId, adSdkConfig.amazonBannerId,
                                 adSdkConfig.bannerPosition);

    if (!adSdkConfig.rewardedAdUnitId.empty()) {
        const auto& unit = adSdkConfig.rewardedAdUnitId;
        const auto& slot = adSdkConfig.amazonRewardedAdId;
        const std::vector<AdConfigInfo>* floors = topAdConfig ? &topAdConfig->rewarded : nullptr;
        // At most one rewarded pointer is set. A strategy number other than 7 and 8 falls to
        // RewardedAdsCsv3.
        if (FirebaseRemoteConfig::IsSingleRewardedId())
            rewardedAdsCsv1Impl = std::make_unique<RewardedAdsCsv1>(unit, slot);
        else if (m_RewardedStrategy == 7)
            rewardedAdsCsv7Impl = std::make_unique<RewardedAdsCsv7>(unit, slot, floors);
        else if (m_RewardedStrategy == 8)
            rewardedAdsCsv8Impl = std::make_unique<RewardedAdsCsv8>(unit, slot, floors);
        else
            rewardedAdsCsv3Impl = std::make_unique<RewardedAdsCsv3>(unit, slot, floors);
    }

    EventManager::SessionStart();

    engine::Object* object = engine::Object::Create("LumafenAds");
    object->AddComponent<LumafenSDK>();
    engine::Object::DontDestroyOnLoad(object);
}

bool LumafenMaxAdsImpl::IsInitialized() { return Mediation().IsInitialized(); }

bool LumafenMaxAdsImpl::IsRewardedAvailable()
{
    if (rewardedAdsCsv1Impl)
        return rewardedAdsCsv1Impl->IsRewardedAdReady();
    // This strategy answers for a base and a top ad, and either one is enough.
    if (rewardedAdsCsv3Impl)
        return rewardedAdsCsv3Impl->IsBaseRewardedAdReady() || rewardedAdsCsv3Impl->IsTopRewardedAdReady();
    if (rewardedAdsCsv7Impl)
        return rewardedAdsCsv7Impl->IsRewardedAvailable();
    if (rewardedAdsCsv8Impl)
        return rewardedAdsCsv8Impl->IsRewardedAvailable();
    return false;
}

bool LumafenMaxAdsImpl::ShowRewardedVideo(const std::string& placement, const RewardList& rewardList,
                                          const ParamMap* customData, std::function<void(bool)> rewardCallback)
{
    if (rewardedAdsCsv3Impl)
        return rewardedAdsCsv3Impl->ShowRewardedVideo(placement, rewardList, customData, std::move(rewardCallback));
    if (rewardedAdsCsv1Impl)
        return rewardedAdsCsv1Impl->ShowRewardedVideo(placement, rewardList, customData, std::move(rewardCallback));
    if (rewardedAdsCsv7Impl)
        return rewardedAdsCsv7Impl->ShowRewardedVideo(placement, rewardList, customData, std::move(rewardCallback));
    if (rewardedAdsCsv8Impl)
        return rewardedAdsCsv8Impl->ShowRewardedVideo(placement, rewardList, customData, std::move(rewardCallback));
    return false;
}

bool LumafenMaxAdsImpl::IsInterstitialReady()
{
    if (interstitialAdsCsv1Impl)
        return interstitialAdsCsv1Impl->IsInterstitialAdReady();
    if (interstitialAdsImpl)
        return interstitialAdsImpl->IsInterstitialReady();
    return false;
}

// The absolute value covers a clock set back: an hour back gives 3600 and passes a 30 s cap, where
// a plain -3600 would keep blocking for over an hour.
double LumafenMaxAdsImpl::SecondsSince(const engine::DateTime& since)
{
    return std::abs((engine::Clock::Now() - since).TotalSeconds());
}

// Two caps apply, and either one refuses the show: one for the placement, if it is listed and has
// been hidden before, and one for the time since Ad::AdHiddenTime. With 60 s for the placement and
// 30 s overall, this placement is refused 40 s after it was hidden, while an unlisted one passes.
// A refusal sends no analytics here and drops onDismissHandler uncalled.
bool LumafenMaxAdsImpl::ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                         std::function<void()> onDismissHandler, float delay)
{
    const auto& caps = adSdkConfig.placementsFrequencyCapping;
    const auto cap = caps.find(placement);
    const auto hidden = Ad::AdHiddenTimeDict.find(placement);
    const bool placementCapped = !placement.empty() && cap != caps.end() && hidden != Ad::AdHiddenTimeDict.end() &&
                                 SecondsSince(hidden->second) < cap->second;
    if (placementCapped || SecondsSince(Ad::AdHiddenTime) < adSdkConfig.frequencyCapping) {
        LumaLogger::Log(TAG, "placement " + placement + " in capping ");
        return false;
    }
    if (interstitialAdsImpl)
        return interstitialAdsImpl->ShowInterstitial(placement, customData, std::move(onDismissHandler), delay);
    if (interstitialAdsCsv1Impl)
        return interstitialAdsCsv1Impl->ShowInterstitialAd(placement, customData, std::move(onDismissHandler), delay);
    return false;
}

bool LumafenMaxAdsImpl::ShowAppOpenInterstitial(const std::string&, const ParamMap*, std::function<void()>, float)
{
    return false;
}

bool LumafenMaxAdsImpl::IsAppOpenAdReady() { return appOpenAdsImpl && appOpenAdsImpl->IsAppOpenAdReady(); }

// Placement caps are not consulted here. Unlike ShowInterstitial, a capped call reports ad_show
// followed by an ad_result of Capping, and it does so before appOpenAdsImpl is tested, so the
// events go out even when no app-open unit is configured.
bool LumafenMaxAdsImpl::ShowAppOpenAd(const std::string& placement, const ParamMap* customData,
                                      std::function<void()> onDismissHandler)
{
    if (SecondsSince(Ad::AdHiddenTime) < adSdkConfig.frequencyCapping) {
        const auto format = ParamName(AdFormat::APPOPEN);
        AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", format}, {"ad_placement", placement}});
        AnalyticsManager::SendEvent("ad_result", ParamMap{{"ad_format", format},
                                                          {"ad_result", ParamName(AdResult::Capping)},
                                                          {"ad_placement", placement}});
        return false;
    }
    if (!appOpenAdsImpl)
        return false;
    return appOpenAdsImpl->ShowAppOpenAd(placement, customData, std::move(onDismissHandler));
}

void LumafenMaxAdsImpl::ShowBanner() { BannerAds::ShowBanner(); }
void LumafenMaxAdsImpl::HideBanner() { BannerAds::HideBanner(); }
void LumafenMaxAdsImpl::SetBannerCustomData(const ParamMap* customData) { BannerAds::SetBannerCustomData(customData); }
void LumafenMaxAdsImpl::RemoveBanner() { BannerAds::DestroyBanner(); }

bool LumafenMaxAdsImpl::IsBannerEnabled()
{
    return FirebaseRemoteConfig::IsBannerEnabled() && !adSdkConfig.bannerAdUnitId.empty();
}

bool LumafenMaxAdsImpl::IsBannerLoaded() { return BannerAds::IsBannerLoaded(); }

void LumafenMaxAdsImpl::HandleBackgroundCallback(const std::string& function, const std::string& args,
                                                 const std::optional<std::string>& args1)
{
    // The strings are copied into the task, since the references may be gone by the time it runs.
    StatusManager::ContinueWithOnMainThread([function, args, args1] {
        // Routing is by name: a function containing Banner goes to the banner code, anything else
        // to interstitials. There a missing args1 becomes an empty string, while the banner side
        // can still tell the two apart.
        if (function.find("Banner") != std::string::npos)
            BannerAds::HandleBackgroundCallback(function, args, args1);
        else
            InterstitialAds::HandleBackgroundCallback(function, args, args1.value_or(std::string{}));
    });
}

} // namespace Lumafen
