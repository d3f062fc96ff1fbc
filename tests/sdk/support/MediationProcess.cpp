/*
 * Starts the mediation fake with the SDK's own listener and gives tests short calls to answer
 * loads and send ad events. Each answer is followed by one frame, in which the posted handlers
 * run. LoadsOf and ShowsOf then read the calls recorded by the fake, which is how a test sees what
 * the SDK did in response.
 */
#include "tests/sdk/support/MediationProcess.h"

#include "sdk/ads/Ad.h"
#include "sdk/ads/AdManager.h"
#include "sdk/ads/MediationCallbacks.h"

namespace sdktest {

using platform::MediationFormat;

void MediationProcess::SetUp()
{
    RulesProcess::SetUp();
    platform::HeaderBiddingSdk::SetCurrent(bidding);
    StartMediation();
}

void MediationProcess::StartMediation()
{
    platform::MediationSdk::SetCurrent(mediation);
    // The listener goes in before the start, so that it is in place when the initialization is
    // answered.
    mediation->SetListener(Lumafen::MediationCallbacks::Listener());
    mediation->InitializeSdk();
    ASSERT_TRUE(mediation->CompleteInitialization());
    StepFrames(1);
}

void MediationProcess::RelaunchWithRemote(const platform::RemoteEntries& values,
                                          std::shared_ptr<platform::FakeMediationSdk> sdk)
{
    // The ads statics are cleared before the relaunch, and the remote values are active before
    // mediation starts, so the start already runs under the new values. The clock moves on by one
    // hour.
    Lumafen::MediationCallbacks::ResetProcessState();
    Lumafen::Ad::ResetProcessState();
    Relaunch(1.0);
    ActivateRemote(values);
    // Replaces the fixture's fake, so LoadsOf and ShowsOf count from the new one; calls recorded
    // by the old fake are no longer seen through them.
    mediation = sdk ? std::move(sdk) : std::make_shared<platform::FakeMediationSdk>();
    StartMediation();
}

void MediationProcess::TearDown()
{
    Lumafen::MediationCallbacks::ResetProcessState();
    Lumafen::Ad::ResetProcessState();
    Lumafen::AdManager::ResetProcessState();
    platform::MediationSdk::SetCurrent(nullptr);
    platform::HeaderBiddingSdk::SetCurrent(nullptr);
    RulesProcess::TearDown();
}

bool MediationProcess::Fill(MediationFormat format, const std::string& unit, double revenue)
{
    platform::MediationAdInfo info;
    info.Revenue = revenue;
    info.NetworkName = "network-1";
    const bool filled = mediation->Fill(format, unit, info);
    // The frame is stepped even when there was no load to fill, so time moves on in both cases.
    StepFrames(1);
    return filled;
}

bool MediationProcess::FailLoad(MediationFormat format, const std::string& unit)
{
    const bool failed = mediation->FailLoad(format, unit);
    StepFrames(1);
    return failed;
}

void MediationProcess::Send(MediationFormat format, const std::string& unit, platform::MediationEventKind kind)
{
    ASSERT_TRUE(mediation->Send(format, unit, kind));
    StepFrames(1);
}

// For a wait of 2 s, the load fails, no new load may exist after 1.9 s, and exactly one more must
// exist after 2.1 s. That retry is the load which the next round fails, so the waits must be
// listed in the order the SDK uses them. A wait has to be above 0.1 s for the first step to be
// positive.
void MediationProcess::ExpectRetriesAfter(MediationFormat format, const std::string& unit,
                                          const std::vector<double>& waits)
{
    for (double wait : waits) {
        SCOPED_TRACE(wait);
        const size_t loads = LoadsOf(format).size();
        ASSERT_TRUE(FailLoad(format, unit));
        StepSeconds(wait - 0.1);
        EXPECT_EQ(LoadsOf(format).size(), loads);
        StepSeconds(0.2);
        EXPECT_EQ(LoadsOf(format).size(), loads + 1);
    }
}

namespace {

std::vector<std::string> UnitsOf(const platform::FakeMediationSdk& sdk, const char* method, MediationFormat format)
{
    std::vector<std::string> units;
    // The format is the first argument and the unit the second; the size is checked before either
    // is read.
    for (const auto& call : sdk.CallsOf(method))
        if (call.args.size() >= 2 && call.args[0] == platform::FormatText(format))
            units.push_back(call.args[1]);
    return units;
}

} // namespace

std::vector<std::string> MediationProcess::LoadsOf(MediationFormat format) const
{
    return UnitsOf(*mediation, "LoadAd", format);
}

std::vector<std::string> MediationProcess::ShowsOf(MediationFormat format) const
{
    return UnitsOf(*mediation, "ShowAd", format);
}

} // namespace sdktest
