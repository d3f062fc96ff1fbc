/*
 * Drives a single banner through one of two back ends, chosen by the remote flag stored in
 * isAndroidBanner. On the native path InitLumaBanner subscribes to the static events, which
 * HandleBackgroundCallback raises from callback names, and then creates the banner. On the
 * mediation path InitializeBannerAds may first wait for a pre-bid, after which
 * InitializeMaxBannerAds subscribes OnMediationEvent and creates the banner. Show, hide, destroy
 * and custom data follow the same flag, and they skip the back end while adUnitId is empty, so
 * InitBannerAds has to come first. Both paths report revenue through ReportRevenue.
 */
#include "sdk/ads/BannerAds.h"

#include "engine/app/Application.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/InterstitialAds.h"
#include "sdk/ads/LumaAdInfo.h"
#include "sdk/ads/MediationCallbacks.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaLogger.h"
#include "platform/HeaderBiddingSdk.h"
#include "platform/LumaMaxAdsManager.h"
#include "platform/MediationSdk.h"

#include <cmath>

namespace Lumafen {

namespace {

platform::LumaMaxAdsManager& Manager() { return *platform::LumaMaxAdsManager::Current(); }
platform::MediationSdk& Mediation() { return *platform::MediationSdk::Current(); }

// The handle of the mediation banner subscription; 0 means not subscribed, which is how
// InitializeMaxBannerAds avoids subscribing twice.
uint64_t g_MediationSubscription = 0;

} // namespace

void BannerAds::InitBannerAds(const std::string& unitId, const std::string& appId, const std::string& slotId,
                              AdPosition position)
{
    adUnitId = unitId;
    amazonAppId = appId;
    amazonSlotId = slotId;
    bannerPosition = position;
    // The flag falls back to false, the mediation path, when the remote config has no value.
    isAndroidBanner = FirebaseRemoteConfig::GetBoolValue(FirebaseRemoteConfig::banner_logic_config, false);
    // The back end starts the banner once; a second start would create a second banner in the manager.
    if (isDestroyed || isStarted)
        return;
    isStarted = true;
    if (isAndroidBanner)
        InitLumaBanner();
    else
        InitializeBannerAds();
}

void BannerAds::ShowBanner()
{
    // Destruction is checked here because the load handler and the game can both ask for the
    // banner at a later time.
    if (isDestroyed || adUnitId.empty())
        return;
    // A copy is passed because SetBannerCustomData assigns to bannerCustomData while its argument
    // is in use. Sending the data again before each show refreshes what FillCustomData adds.
    const ParamMap customData = bannerCustomData;
    SetBannerCustomData(&customData);
    if (isAndroidBanner)
        Manager().showBanner();
    else
        Mediation().ShowBanner(adUnitId);
}

void BannerAds::HideBanner()
{
    if (adUnitId.empty())
        return;
    if (isAndroidBanner)
        Manager().hideBanner();
    else
        Mediation().HideBanner(adUnitId);
}

void BannerAds::DestroyBanner()
{
    // Set even when no unit is known yet, so a destroy that comes before InitBannerAds still
    // prevents the start.
    isDestroyed = true;
    if (adUnitId.empty())
        return;
    // The mediation SDK is asked to destroy the banner only once it is initialised; the native
    // manager is asked regardless.
    if (isAndroidBanner)
        Manager().destroyBanner();
    else if (Mediation().IsInitialized())
        Mediation().DestroyBanner(adUnitId);
}

void BannerAds::SetBannerCustomData(const ParamMap* customData)
{
    if (adUnitId.empty())
        return;
    // A null map counts as an empty one, so the added fields are still sent. The filled map is
    // kept, and ShowBanner sends it again.
    bannerCustomData = EventManager::FillCustomData(customData ? *customData : ParamMap{});
    const std::string json = CustomDataJson(&bannerCustomData);
    if (isAndroidBanner)
        Manager().setCustomData(json);
    else
        Mediation().SetBannerCustomData(adUnitId, json);
}

std::string BannerAds::GetSafeMargins()
{
    // Only a top banner has to keep clear of the upper screen edge. A safe area starting at 47.9
    // is cut to 47 and gives "0,47,0,0".
    if (bannerPosition != AdPosition::Top)
        return "0,0,0,0";
    const auto top = static_cast<int64_t>(std::trunc(engine::Screen::SafeArea().YMin()));
    return "0," + std::to_string(top) + ",0,0";
}

platform::MediationBannerPosition BannerAds::retrieveBannerPosition(AdPosition position)
{
    switch (position) {
    case AdPosition::Top: return platform::MediationBannerPosition::TopCenter;
    case AdPosition::Bottom: return platform::MediationBannerPosition::BottomCenter;
    // A position other than Top or Bottom ends up centred.
    default: return platform::MediationBannerPosition::Centered;
    }
}

void BannerAds::HandleBackgroundCallback(const std::string& function, const std::string& args,
                                         const std::optional<std::string>& args1)
{
    // Only the load failure uses the second argument; when it is absent the handlers get an empty
    // error string.
    if (function == "OnLumaBannerAdLoadFailedEvent")
        mOnBannerAdLoadFailedEvent.Raise(args, args1.value_or(std::string{}));
    else if (function == "OnLumaBannerAdCollapsedEvent")
        mOnBannerAdCollapsedEvent.Raise(args);
    else if (function == "OnLumaBannerAdRevenuePaidEvent")
        mOnBannerAdRevenuePaidEvent.Raise(args);
    else if (function == "OnLumaBannerMaxAdLoadedEvent")
        mOnBannerAdLoadedEvent.Raise(args);
    else if (function == "OnLumaBannerAdClickedEvent")
        mOnBannerAdClickedEvent.Raise(args);
    else if (function == "OnLumaBannerAdExpandedEvent")
        mOnBannerAdExpandedEvent.Raise(args);
}

void BannerAds::ReportRevenue(const std::string& unitId, double revenue, const std::string& network,
                              const std::string& format, const std::string& placement)
{
    // A banner report carries no waterfall name and no request key, so those arguments are left
    // empty.
    EventManager::TriggerAdLifecycleEvent(AdLifecycle::RevenuePaid, unitId, network, format, placement, "", "", "",
                                          revenue, false, "", -1, 0, 0);
}

void BannerAds::InitLumaBanner()
{
    // The handlers are attached before createBanner, so a callback that arrives early is not lost.
    mOnBannerAdLoadedEvent.Subscribe([](const std::string& json) {
        LumaLogger::Log(TAG, "OnBannerAdLoadedEvent: value-" + json);
        isBannerLoaded = true;
        // The game may have withdrawn its wish while the ad was loading, so a fill that is no
        // longer wanted is hidden at once.
        if (!AdsImpl::IsBannerShown)
            HideBanner();
    });
    mOnBannerAdLoadFailedEvent.Subscribe([](const std::string& json, const std::string& error) {
            LumaLogger::Log(TAG, "OnBannerAdLoadFailedEvent: value-" + json + ", error-" + error);
        });
    mOnBannerAdRevenuePaidEvent.Subscribe([](const std::string& json) {
        std::string error;
        const auto ad = ParseAdInfo(json, &error);
        // A record that cannot be parsed is logged and dropped, so no revenue event goes out with
        // made-up fields.
        if (!ad) {
            LumaLogger::LogError(TAG, "banner revenue callback is not an ad record: " + error);
            return;
        }
        // Here the excluded network is dropped before the log line; OnMediationEvent logs it and
        // skips only the report.
        if (ad->networkName == kUnreportedNetwork)
            return;
        LumaLogger::Log(TAG, "OnBannerAdRevenuePaidEvent: id-" + ad->adUnitId + ", revenue-" +
                                 ParamText(ad->revenue) + ", network-" + ad->networkName + ", waterfall-" +
                                 ad->waterfall);
        ReportRevenue(ad->adUnitId, ad->revenue, ad->networkName, ad->adFormat, ad->placement);
    });
    mOnBannerAdClickedEvent.Subscribe(
        [](const std::string& json) { LumaLogger::Log(TAG, "OnBannerAdClickedEvent: value-" + json); });
    mOnBannerAdExpandedEvent.Subscribe(
        [](const std::string& json) { LumaLogger::Log(TAG, "OnBannerAdExpandedEvent: value-" + json); });
    mOnBannerAdCollapsedEvent.Subscribe(
        [](const std::string& json) { LumaLogger::Log(TAG, "OnBannerAdCollapsedEvent: value-" + json); });

    Manager().createBanner(adUnitId, amazonSlotId, static_cast<int>(bannerPosition), GetSafeMargins());
    // The wish may have been set before the banner existed, so it is applied right after creation.
    // ShowBanner also delivers the custom data at this point.
    if (AdsImpl::IsBannerShown)
        ShowBanner();
    else
        HideBanner();
}

void BannerAds::InitializeBannerAds()
{
    // A pre-bid needs both ids; if either is empty the banner is created without one.
    if (amazonAppId.empty() || amazonSlotId.empty()) {
        InitializeMaxBannerAds();
        return;
    }
    auto bidding = platform::HeaderBiddingSdk::Current();
    // An uninitialised bidding SDK costs only the pre-bid: the banner itself is still created.
    if (!bidding->IsInitialized()) {
        LumaLogger::Log("Amazon banner: the header-bidding SDK is not initialised, loading without a pre-bid");
        InitializeMaxBannerAds();
        return;
    }
    Manager().setAmazonSlotId(amazonAppId);
    platform::BidRequest request;
    request.Kind = platform::BidKind::Banner;
    request.SlotId = amazonSlotId;
    // The bid has to name the banner's size: 728x90 on a tablet, 320x50 otherwise.
    const bool tablet = Mediation().IsTablet();
    request.Width = tablet ? 728 : 320;
    request.Height = tablet ? 90 : 50;
    // The banner is created from the answer, not here, because the bid result has to be attached
    // to the unit before its first load. The slot is captured by value so the log names the slot
    // that was asked for.
    MediationCallbacks::RequestBid(request, [slot = amazonSlotId](const platform::BidResult& result) {
        if (result.Success)
            LumaLogger::Log("Amazon banner pre-bid succeeded, slot " + slot);
        else
            LumaLogger::Log("Amazon banner pre-bid failed, slot " + slot + ": " + result.ErrorMessage);
        // DestroyBanner may have run while the bid was pending; going on would create a banner
        // after its end.
        if (isDestroyed)
            return;
        // Success and failure are both handed over, under different keys, and both lead to the
        // banner being created.
        if (result.Success)
            Mediation().SetLocalExtraParameter(platform::MediationFormat::Banner, adUnitId, "amazon_ad_response",
                                               result.Response);
        else
            Mediation().SetLocalExtraParameter(platform::MediationFormat::Banner, adUnitId, "amazon_ad_error",
                                               result.ErrorMessage);
        InitializeMaxBannerAds();
    });
}

void BannerAds::OnMediationEvent(const platform::MediationEvent& event)
{
    const auto& info = event.AdInfo;
    switch (event.Kind) {
    case platform::MediationEventKind::RevenuePaid:
        LumaLogger::Log(TAG, "OnAdRevenuePaidEvent " + info.NetworkName + " " + info.AdFormat);
        // Revenue events carry the SDK's own ad info, so no JSON is parsed on this path.
        if (info.NetworkName != kUnreportedNetwork)
            ReportRevenue(info.AdUnitIdentifier, info.Revenue, info.NetworkName, info.AdFormat, info.Placement);
        break;
    case platform::MediationEventKind::Loaded:
        LumaLogger::Log(TAG, "OnBannerAdLoadedEvent " + info.NetworkName);
        isBannerLoaded = true;
        break;
    case platform::MediationEventKind::LoadFailed:
        LumaLogger::Log(TAG, "OnBannerAdLoadFailedEvent : " + platform::Name(event.Error.Code) + " - " +
                                 event.Error.Message);
        break;
    case platform::MediationEventKind::Clicked: LumaLogger::Log(TAG, "OnBannerAdClickedEvent"); break;
    default: break;
    }
}

void BannerAds::InitializeMaxBannerAds()
{
    // Subscribed before CreateBanner so the first load result is heard.
    if (g_MediationSubscription == 0)
        g_MediationSubscription = MediationCallbacks::Subscribe(platform::MediationFormat::Banner, &OnMediationEvent);
    Mediation().CreateBanner(adUnitId, retrieveBannerPosition(bannerPosition));
    // The colour's components are zero, alpha included, so the area behind the ad is transparent.
    Mediation().SetBannerBackgroundColor(adUnitId, 0.0f, 0.0f, 0.0f, 0.0f);
}

void BannerAds::ResetProcessState()
{
    // The handlers go first: InitLumaBanner adds its set on each start, and leftovers would make
    // one callback log and report twice.
    mOnBannerAdExpandedEvent.Clear();
    mOnBannerAdCollapsedEvent.Clear();
    mOnBannerAdRevenuePaidEvent.Clear();
    mOnBannerAdLoadFailedEvent.Clear();
    mOnBannerAdLoadedEvent.Clear();
    mOnBannerAdClickedEvent.Clear();
    // The SDK must let go of the callback before the handle is zeroed, since the handle is the
    // only way to remove it.
    if (g_MediationSubscription != 0)
        MediationCallbacks::Unsubscribe(g_MediationSubscription);
    g_MediationSubscription = 0;
    adUnitId.clear();
    amazonSlotId.clear();
    amazonAppId.clear();
    bannerPosition = AdPosition::Bottom;
    isDestroyed = false;
    isBannerLoaded = false;
    isAndroidBanner = false;
    isStarted = false;
    bannerCustomData = ParamMap{};
}

} // namespace Lumafen
