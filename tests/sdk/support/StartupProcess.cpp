/*
 * Adds the consent, native helper and attribution fakes to the analytics process, installing them
 * for a test and removing them afterwards. The fixture owns the fakes, so the same objects serve
 * the process before and after a restart.
 */
#include "tests/sdk/support/StartupProcess.h"

#include "sdk/ads/AdManager.h"
#include "sdk/core/AttributionManager.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"

namespace sdktest {

void ResetStartupStatics()
{
    Lumafen::PrivacyManager::ResetProcessState();
    Lumafen::LumafenSettings::ResetProcessState();
    Lumafen::AttributionManager::ResetProcessState();
    Lumafen::AdManager::ResetProcessState();
    // A restart clears this as well, so a test that needs its own back end must set it again
    // afterwards.
    Lumafen::AdManager::CreateBackend = nullptr;
}

void StartupProcess::SetUp()
{
    AnalyticsProcess::SetUp();
    ResetStartupStatics();
    platform::ConsentService::SetCurrent(consent);
    platform::LumaUtils::SetCurrent(utils);
    platform::AttributionService::SetCurrent(attribution);
}

void StartupProcess::TearDown()
{
    AnalyticsProcess::TearDown();
    ResetStartupStatics();
    platform::ConsentService::SetCurrent(nullptr);
    platform::LumaUtils::SetCurrent(nullptr);
    platform::AttributionService::SetCurrent(nullptr);
}

void StartupProcess::RestartApp()
{
    Restart([this] {
        analytics->Restart();
        push->Restart();
        social->Restart();
        consent->Restart();
        attribution->Restart();
        ResetStartupStatics();
    });
}

double StartupProcess::StepUntil(const std::function<bool()>& done, double limitSeconds)
{
    constexpr float dt = 0.02f;
    // The condition is asked before each step, so one that already holds returns 0 without
    // stepping a frame.
    for (int frame = 0; frame * dt <= limitSeconds; ++frame) {
        if (done())
            return frame * dt;
        StepFrames(1, dt);
    }
    return -1;
}

} // namespace sdktest
