/*
 * Passes the game's ad requests to a single back end held in this file's globals. Initialize
 * creates it, and until it reports itself initialised, show requests return false and send
 * not-initialised events instead. Interstitial requests pass the campaign block first, which
 * counts its refusals in the player preferences. A rewarded request parks its handler in a global
 * slot, from which VideoCallback takes it when the result arrives.
 */
#include "sdk/ads/AdManager.h"

#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/CrashReports.h"
#include "sdk/ads/AdConst.h"
#include "sdk/ads/LumafenMaxAdsImpl.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/AttributionManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"

namespace Lumafen {

namespace {

// Non-null from Initialize on, which is what IsInited tells; IsInitialized also asks the back end
// whether it is ready.
std::unique_ptr<AdsImpl> g_AdsImpl;
std::vector<AdBlock> g_BlockList;
// The single slot for a pending rewarded result; empty when nobody waits for one.
std::function<void(bool)> g_VideoSuccessAction;

} // namespace

std::function<std::unique_ptr<AdsImpl>()> AdManager::CreateBackend = [] {
    return std::make_unique<LumafenMaxAdsImpl>();
};

void from_json(const engine::Json& json, AdBlock& block)
{
    std::string error;
    if (!json.is_object())
        throw engine::JsonReadError("expected an object, found " + std::string(json.type_name()));
    // The first failing field stops the chain, so the error text belongs to that field.
    if (!engine::JsonReadOptional(json, "campaign", block.campaign, &error)
        || !engine::JsonReadOptional(json, "block_num", block.block_num, &error))
        throw engine::JsonReadError(error);
}

bool AdManager::IsInited() { return g_AdsImpl != nullptr; }

AdsImpl* AdManager::Backend() { return g_AdsImpl.get(); }

void AdManager::Initialize(const AdSdkConfig& adConfig)
{
    if (g_AdsImpl)
        return;
    if (!CreateBackend) {
        LumaLogger::LogError("AdManager: no ads back end is installed; ads stay off");
        return;
    }
    // The back end is stored before it is started, so calls into AdManager made during its start
    // already find it. If the factory returns null, the slot stays empty and a later Initialize
    // tries again.
    g_AdsImpl = CreateBackend();
    if (g_AdsImpl)
        g_AdsImpl->Initialize(adConfig);
}

bool AdManager::IsInitialized() { return g_AdsImpl && g_AdsImpl->IsInitialized(); }

void AdManager::SendNotInitialized(const char* triggerEvent, AdFormat format, const std::string& placement)
{
    // A null trigger skips this event; app-open ads have none and report just the two events
    // below.
    if (triggerEvent)
        AnalyticsManager::SendEvent(triggerEvent, ParamMap{{"impression_scene", placement}, {"cache", int32_t{0}}});
    AnalyticsManager::SendEvent("ad_show", ParamMap{{"ad_format", ParamName(format)}, {"ad_placement", placement}});
    AnalyticsManager::SendEvent("ad_result", ParamMap{{"ad_format", ParamName(format)},
                                                      {"ad_result", ParamName(AdResult::NotInitialize)},
                                                      {"ad_placement", placement}});
}

bool AdManager::ShowFullScreen(FullScreenShow show, const std::string& placement, const ParamMap* customData,
                               std::function<void()> onDismissHandler, float delay)
{
    // The block comes before the readiness check, so a blocked request uses up one of the
    // campaign's refusals even when no back end is ready, and sends no not-initialised events.
    if (ShouldBlockAd())
        return false;
    if (IsInitialized())
        return (g_AdsImpl.get()->*show)(placement, customData, std::move(onDismissHandler), delay);
    SendNotInitialized("interstitial_ad_trigger", AdFormat::INTER, placement);
    return false;
}

bool AdManager::ShowInterstitial(const std::string& placement, const ParamMap* customData,
                                 std::function<void()> onDismissHandler, float delay)
{
    return ShowFullScreen(&AdsImpl::ShowInterstitial, placement, customData, std::move(onDismissHandler), delay);
}

bool AdManager::ShowAppOpenInterstitial(const std::string& placement, const ParamMap* customData,
                                        std::function<void()> onDismissHandler, float delay)
{
    return ShowFullScreen(&AdsImpl::ShowAppOpenInterstitial, placement, customData, std::move(onDismissHandler),
                          delay);
}

bool AdManager::ShouldBlockAd()
{
    const std::string config = FirebaseRemoteConfig::GetStringValue(FirebaseRemoteConfig::inter_block_config, "");
    if (config.empty())
        return false;
    // The list is parsed once and then kept for the process, so a config that changes later does
    // not replace it. A failed parse or an empty list leaves it empty, and the next request parses
    // again.
    if (g_BlockList.empty()) {
        std::string error;
        std::optional<std::vector<AdBlock>> parsed = engine::JsonTo<std::vector<AdBlock>>(config, &error);
        if (!parsed) {
            const std::string message = "inter_block_config is not a list of blocks: " + error;
            LumaLogger::LogError(message);
            platform::CrashReports::Current()->ReportNonFatal("JsonReadError", message);
            // An unreadable list blocks nothing.
            return false;
        }
        g_BlockList.insert(g_BlockList.end(), parsed->begin(), parsed->end());
    }

    const std::string campaign = AttributionManager::GetCampaign();
    // With block_num 2 the stored count goes from 0 to 1 and from 1 to 2 while two requests are
    // refused; the third finds 2 >= 2 and passes.
    for (const AdBlock& block : g_BlockList) {
        if (block.campaign.empty() || block.campaign != campaign)
            continue;
        const int32_t blocked = engine::PlayerPrefs::GetInt(AdConst::LUMA_BLOCK_INTERSTITIAL, 0);
        // The search goes on because a later entry may name the same campaign with a higher
        // number. The count is shared, so entries of 2 and 5 refuse 5 requests in all, not 7.
        if (blocked >= block.block_num)
            continue;
        engine::PlayerPrefs::SetInt(AdConst::LUMA_BLOCK_INTERSTITIAL, blocked + 1);
        return true;
    }
    return false;
}

bool AdManager::IsRewardAdReady() { return IsInitialized() && g_AdsImpl->IsRewardedAvailable(); }

bool AdManager::ShowRewardedAd(const std::string& placement, const RewardList& rewardList, const ParamMap* customData,
                               std::function<void(bool)> rewardHandler)
{
    if (IsInitialized()) {
        // The new handler goes in before the show call, so a result delivered during that call
        // already reaches it. The earlier handler is kept aside in case the request is refused.
        std::function<void(bool)> previous = std::exchange(g_VideoSuccessAction, std::move(rewardHandler));
        const bool shown = g_AdsImpl->ShowRewardedVideo(placement, rewardList, customData, &AdManager::VideoCallback);
        // A refused offer is answered by the game at once (a revive without video), so a later result must not
        // reach its handler a second time; a video still on screen keeps its own.
        if (!shown)
            g_VideoSuccessAction = std::move(previous);
        return shown;
    }
    SendNotInitialized("reward_ad_trigger", AdFormat::REWARDED, placement);
    return false;
}

void AdManager::VideoCallback(bool isSuccess)
{
    // The slot is emptied before the handler runs, so a handler that asks for another video can
    // park a new one without losing it afterwards. The explicit null is needed because a
    // moved-from std::function has an unspecified state.
    std::function<void(bool)> handler = std::move(g_VideoSuccessAction);
    g_VideoSuccessAction = nullptr;
    if (handler)
        handler(isSuccess);
}

void AdManager::ClearRewardHandler() { g_VideoSuccessAction = nullptr; }

bool AdManager::ShowAppOpenAd(const std::string& placement, const ParamMap* customData,
                              std::function<void()> onDismissHandler)
{
    // Unlike ShowAppOpenInterstitial, this path does not consult the campaign block.
    if (IsInitialized())
        return g_AdsImpl->ShowAppOpenAd(placement, customData, std::move(onDismissHandler));
    SendNotInitialized(nullptr, AdFormat::APPOPEN, placement);
    return false;
}

bool AdManager::IsAdShown() { return g_AdsImpl && AdsImpl::AdShown; }

void AdManager::ShowBanner()
{
    // The wish is recorded ahead of the readiness check, so it survives a call that comes too
    // early to reach the back end.
    AdsImpl::IsBannerShown = true;
    if (IsInitialized() && g_AdsImpl->IsBannerEnabled())
        g_AdsImpl->ShowBanner();
}

void AdManager::HideBanner()
{
    AdsImpl::IsBannerShown = false;
    if (IsInitialized())
        g_AdsImpl->HideBanner();
}

void AdManager::SetBannerCustomData(const ParamMap* customData)
{
    if (IsInitialized())
        g_AdsImpl->SetBannerCustomData(customData);
}

bool AdManager::IsBannerLoaded() { return g_AdsImpl && g_AdsImpl->IsBannerLoaded(); }

void AdManager::ResetProcessState()
{
    // The refusal count in the player preferences stays, so a campaign's block carries on across
    // the simulated restart.
    g_AdsImpl.reset();
    g_BlockList.clear();
    g_VideoSuccessAction = nullptr;
    AdsImpl::AdShown = false;
    AdsImpl::IsBannerShown = false;
}

} // namespace Lumafen
