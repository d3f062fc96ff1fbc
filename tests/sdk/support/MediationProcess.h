#pragma once

// A simulated process with the mediation and header-bidding fakes installed and the mediation SDK already started,
// over analytics and remote configuration. Answers of the fakes come from another thread, as the vendor's would;
// each helper then steps a frame so that the posted handlers run.
#include "platform/FakeHeaderBiddingSdk.h"
#include "platform/FakeMediationSdk.h"
#include "tests/sdk/support/RulesProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace sdktest {

class MediationProcess : public RulesProcess {
protected:
    void SetUp() override;
    // Installs `mediation` and completes its start.
    void StartMediation();
    void TearDown() override;

    // A new launch with these remote values active and a fresh mediation SDK, started (or `sdk` when given).
    void RelaunchWithRemote(const platform::RemoteEntries& values,
                            std::shared_ptr<platform::FakeMediationSdk> sdk = nullptr);
    // A fill of the unit's load in flight; false when none was in flight.
    bool Fill(platform::MediationFormat format, const std::string& unit, double revenue);
    bool FailLoad(platform::MediationFormat format, const std::string& unit);
    // One event of the unit's current ad.
    void Send(platform::MediationFormat format, const std::string& unit, platform::MediationEventKind kind);
    // Fails the unit's load once per wait and expects the next load only once that wait (in seconds) has passed.
    void ExpectRetriesAfter(platform::MediationFormat format, const std::string& unit,
                            const std::vector<double>& waits);
    // The units of every LoadAd of the format, in order.
    std::vector<std::string> LoadsOf(platform::MediationFormat format) const;
    // The units of every ShowAd of the format, in order.
    std::vector<std::string> ShowsOf(platform::MediationFormat format) const;

    std::shared_ptr<platform::FakeMediationSdk> mediation = std::make_shared<platform::FakeMediationSdk>();
    std::shared_ptr<platform::FakeHeaderBiddingSdk> bidding = std::make_shared<platform::FakeHeaderBiddingSdk>();
};

} // namespace sdktest
