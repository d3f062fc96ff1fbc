#pragma once

// A simulated process with the analytics, crash-report, push and social fakes installed. The fakes live across
// restarts, as the vendors' own stores would; each restart drops only what the old process left waiting in them.
#include "engine/core/Log.h"
#include "platform/FakeAnalyticsService.h"
#include "platform/FakeCrashReports.h"
#include "platform/FakePushService.h"
#include "platform/FakeSocialService.h"
#include "tests/sdk/support/SdkProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace sdktest {

class AnalyticsProcess : public SdkProcess {
protected:
    void SetUp() override;
    void TearDown() override;

    // A restart that also lets the fakes forget the old process.
    void RestartProcess();
    // AnalyticsManager::Initialize, counting the callback in `completions`; then the answers the test asks for,
    // each followed by a frame so that posted work runs. The social back-end is answered first.
    void StartAnalytics(bool mainAvailable = true, bool socialUp = true);
    // The parameters of the vendor's last event of that name, without the common ones.
    std::vector<platform::AnalyticsParameter> OwnParameters(const std::string& eventName) const;

    std::shared_ptr<platform::FakeAnalyticsService> analytics = std::make_shared<platform::FakeAnalyticsService>();
    std::shared_ptr<platform::FakeCrashReports> crash = std::make_shared<platform::FakeCrashReports>();
    std::shared_ptr<platform::FakePushService> push = std::make_shared<platform::FakePushService>();
    std::shared_ptr<platform::FakeSocialService> social = std::make_shared<platform::FakeSocialService>();
    int completions = 0;

private:
    // Keeps the verbose SDK lines out of the test output; a test's own capture nests inside it.
    engine::LogCapture m_Quiet;
};

// A parameter as the vendor should get it, for comparisons.
platform::AnalyticsParameter IntParam(std::string name, int64_t value);
platform::AnalyticsParameter DoubleParam(std::string name, double value);
platform::AnalyticsParameter TextParam(std::string name, std::string value);

} // namespace sdktest
