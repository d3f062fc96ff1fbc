/*
 * Puts the desktop implementation of each service into its slot through SetCurrent, so that later
 * Current() calls return it. The ads manager and the mediation SDK also stay in local variables,
 * because the same two objects are handed on to the window code at the end. That last part runs
 * only when an engine exists; without one the services are still installed.
 */
#include "platform/LocalServices.h"

#include "platform/LocalAnalyticsService.h"
#include "platform/LocalAttributionService.h"
#include "platform/LocalConsentService.h"
#include "platform/LocalCrashReports.h"
#include "platform/LocalLumaMaxAdsManager.h"
#include "platform/LocalHeaderBiddingSdk.h"
#include "platform/LocalLumaUtils.h"
#include "platform/LocalMediationSdk.h"
#include "platform/LocalPushService.h"
#include "platform/LocalRemoteConfigService.h"
#include "platform/LocalSocialService.h"
#include "platform/TestBannerStrip.h"
#include "platform/PermissionService.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

#include <memory>

namespace platform {

void InstallLocalServices()
{
    RemoteConfigService::SetCurrent(std::make_shared<LocalRemoteConfigService>());
    PermissionService::SetCurrent(std::make_shared<LocalPermissionService>());
    AnalyticsService::SetCurrent(std::make_shared<LocalAnalyticsService>());
    CrashReports::SetCurrent(std::make_shared<LocalCrashReports>());
    PushService::SetCurrent(std::make_shared<LocalPushService>());
    SocialService::SetCurrent(std::make_shared<LocalSocialService>());
    LumaUtils::SetCurrent(std::make_shared<LocalLumaUtils>());
    ConsentService::SetCurrent(std::make_shared<LocalConsentService>());
    AttributionService::SetCurrent(std::make_shared<LocalAttributionService>());
    auto ads = std::make_shared<LocalLumaMaxAdsManager>();
    // The settings text is loaded when this source is called, not while it is being set. Missing
    // text gives an empty map, so no floors.
    ads->SetFloorSource([] {
        const auto settings = engine::Resources::LoadText("LumafenSettings");
        return settings ? LocalLumaMaxAdsManager::FloorsFromSettings(*settings) : std::map<std::string, double>{};
    });
    LumaMaxAdsManager::SetCurrent(ads);
    auto mediation = std::make_shared<LocalMediationSdk>();
    MediationSdk::SetCurrent(mediation);
    HeaderBiddingSdk::SetCurrent(std::make_shared<LocalHeaderBiddingSdk>());
    if (engine::Engine::Current()) {
        LocalLumaMaxAdsManager::ShowInWindow(ads);
        LocalMediationSdk::ShowInWindow(mediation);
        // The banner lives in the native manager or in the mediation SDK, as a remote switch decides.
        std::weak_ptr<LocalLumaMaxAdsManager> weak = ads;
        // The strip's callback holds only a weak pointer, so it does not keep the manager alive.
        // Once the manager is gone, or while its banner is hidden, the callback answers with no
        // view.
        TestBannerStrip::Install("LocalNativeBannerStrip", [weak]() -> std::optional<TestBannerStrip::View> {
            const auto held = weak.lock();
            if (!held || !held->IsBannerVisible())
                return std::nullopt;
            // The flag is true only for position 0, the top; 1 (bottom) and 6 (centre) both give
            // false.
            return TestBannerStrip::View{"Test banner", held->BannerPosition() == 0};
        });
    }
}

} // namespace platform
