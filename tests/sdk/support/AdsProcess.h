#pragma once

// A simulated process for the ads back end: the start-up fakes plus remote configuration, the mediation SDK, the
// header-bidding SDK and the native ads manager, all scriptable. The facade runs on the real back end.
#include "platform/FakeHeaderBiddingSdk.h"
#include "platform/FakeLumaMaxAdsManager.h"
#include "platform/FakeMediationSdk.h"
#include "platform/FakeRemoteConfigService.h"
#include "sdk/ads/AdSdkConfig.h"
#include "tests/sdk/support/StartupProcess.h"

#include <memory>
#include <string>

namespace Lumafen {
class LumafenMaxAdsImpl;
}

namespace sdktest {

// Clears the statics of the ads code as a new process finds them.
void ResetAdsStatics();

class AdsProcess : public StartupProcess {
protected:
    void SetUp() override;
    void TearDown() override;

    // Remote values as the fetched configuration would hold them (texts, as the vendor keeps them).
    void SetRemote(const platform::RemoteEntries& values);
    // Starts the ads through the facade; with `completeStart`, the mediation SDK then reports ready.
    Lumafen::LumafenMaxAdsImpl& StartAds(const Lumafen::AdSdkConfig& config = {}, bool completeStart = true);
    // Moves the wall clock and engine time on together, in frames of 0.02 s.
    void Advance(double seconds);
    // Lets posted work run.
    void Settle() { StepFrames(1); }
    // Analytics events of that name so far.
    int CountEvents(const std::string& name) const;

    std::shared_ptr<platform::FakeRemoteConfigService> remote = std::make_shared<platform::FakeRemoteConfigService>();
    std::shared_ptr<platform::FakeMediationSdk> mediation = std::make_shared<platform::FakeMediationSdk>();
    std::shared_ptr<platform::FakeHeaderBiddingSdk> bidding = std::make_shared<platform::FakeHeaderBiddingSdk>();
    std::shared_ptr<platform::FakeLumaMaxAdsManager> manager = std::make_shared<platform::FakeLumaMaxAdsManager>();

private:
    double m_ElapsedSeconds = 0.0;
};

} // namespace sdktest
