#pragma once

// A simulated process for the start-up pieces of the SDK: the analytics fakes, plus the consent SDK, the native
// helper and the attribution SDK fakes. Like the vendors' own stores, the fakes live across restarts; each restart
// drops what the old process left waiting in them.
#include "platform/FakeAttributionService.h"
#include "platform/FakeConsentService.h"
#include "platform/FakeLumaUtils.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <memory>

namespace sdktest {

// Clears the statics of the SDK's start-up pieces as a new process finds them.
void ResetStartupStatics();

class StartupProcess : public AnalyticsProcess {
protected:
    void SetUp() override;
    void TearDown() override;

    // A restart that also lets every fake forget the old process.
    void RestartApp();
    // Steps frames of 0.02 s until `done` holds, at most `limitSeconds`; the seconds that passed, or -1.
    double StepUntil(const std::function<bool()>& done, double limitSeconds);

    std::shared_ptr<platform::FakeConsentService> consent = std::make_shared<platform::FakeConsentService>();
    std::shared_ptr<platform::FakeLumaUtils> utils = std::make_shared<platform::FakeLumaUtils>();
    std::shared_ptr<platform::FakeAttributionService> attribution =
        std::make_shared<platform::FakeAttributionService>();
};

} // namespace sdktest
