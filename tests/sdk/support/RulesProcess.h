#pragma once

// A simulated process that starts the SDK as far as the event rules need: the rule engine's hooks, analytics on its
// fakes, and remote configuration with its defaults installed. The remote-configuration fake keeps its defaults and
// activated values across restarts, so each launch's rules read what earlier launches left, as on a device.
#include "platform/FakeRemoteConfigService.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace sdktest {

class RulesProcess : public AnalyticsProcess {
protected:
    void SetUp() override;

    // The hooks, analytics and remote configuration of one launch; the attribution mirror is recorded.
    void Launch();
    // Ends this process, moves the clock on and launches again.
    void Relaunch(double hoursLater);
    // Moves the clock on inside the process.
    void AdvanceHours(double hours);
    // Activates remote values as a fetch of this process would; the rule lists are parsed again on next use.
    void ActivateRemote(const platform::RemoteEntries& values);
    // Publishes values as a real-time update (on the service's thread) and answers the activation it starts.
    void PublishRemote(const platform::RemoteEntries& values);

    // One ad revenue of the format, as the ad strategies report it.
    void Revenue(const std::string& format, double revenue);
    // The names of the events the analytics vendor got since the last call.
    std::vector<std::string> TakeEvents();
    // How often the vendor got `name`.
    int Sent(const std::string& name) const;

    std::shared_ptr<platform::FakeRemoteConfigService> remote = std::make_shared<platform::FakeRemoteConfigService>();
    // "token" or "token currency value" for each event mirrored to attribution.
    std::vector<std::string> mirrored;

private:
    engine::DateTime m_Local = StartLocal();
    size_t m_Taken = 0;
};

} // namespace sdktest
