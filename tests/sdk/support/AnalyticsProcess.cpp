/*
 * Puts the analytics, crash, push and social fakes in place of the services, and takes them out
 * again after the base process has ended. StartAnalytics plays the vendors' answers in a fixed
 * order, and OwnParameters reads back what reached the analytics fake.
 */
#include "tests/sdk/support/AnalyticsProcess.h"

#include "engine/prefs/PlayerPrefs.h"
#include "platform/RemoteConfigService.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/LumaLogger.h"

namespace sdktest {

namespace {

// Parameters left out of comparisons. Another parameter added to every event has to be named here
// too, or OwnParameters would return it and exact comparisons would fail.
bool IsCommon(const std::string& name)
{
    return name == "network_state" || name == "sdk_version";
}

} // namespace

void AnalyticsProcess::SetUp()
{
    SdkProcess::SetUp();
    platform::AnalyticsService::SetCurrent(analytics);
    platform::CrashReports::SetCurrent(crash);
    platform::PushService::SetCurrent(push);
    platform::SocialService::SetCurrent(social);
    LumaLogger::SetVerboseLogging(true);
}

void AnalyticsProcess::TearDown()
{
    SdkProcess::TearDown();
    platform::AnalyticsService::SetCurrent(nullptr);
    platform::CrashReports::SetCurrent(nullptr);
    platform::PushService::SetCurrent(nullptr);
    platform::SocialService::SetCurrent(nullptr);
    // SetUp here does not install this service, but RulesProcess does and has no TearDown of its
    // own, so it is removed here.
    platform::RemoteConfigService::SetCurrent(nullptr);
}

void AnalyticsProcess::RestartProcess()
{
    // The fakes drop their waiting work inside the restart callback, so answers meant for the old
    // process are not left for the new one.
    Restart([this] {
        analytics->Restart();
        push->Restart();
        social->Restart();
    });
}

void AnalyticsProcess::StartAnalytics(bool mainAvailable, bool socialUp)
{
    Lumafen::AnalyticsManager::Initialize([this] { ++completions; });
    social->AnswerInit(socialUp);
    StepFrames(1);
    analytics->AnswerDependencyCheck(mainAvailable ? platform::DependencyStatus::Available
                                                   : platform::DependencyStatus::UnavailableMissing);
    StepFrames(1);
}

std::vector<platform::AnalyticsParameter> AnalyticsProcess::OwnParameters(const std::string& eventName) const
{
    const auto events = analytics->Events();
    // Searches from the end, so the latest event of that name wins. A missing event fails the test
    // but does not stop it; the empty result alone could also mean an event with only common
    // parameters.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name != eventName)
            continue;
        std::vector<platform::AnalyticsParameter> own;
        for (const auto& p : it->parameters)
            if (!IsCommon(p.name))
                own.push_back(p);
        return own;
    }
    ADD_FAILURE() << "no event " << eventName;
    return {};
}

platform::AnalyticsParameter IntParam(std::string name, int64_t value)
{
    return {std::move(name), value};
}

platform::AnalyticsParameter DoubleParam(std::string name, double value)
{
    return {std::move(name), value};
}

platform::AnalyticsParameter TextParam(std::string name, std::string value)
{
    return {std::move(name), std::move(value)};
}

} // namespace sdktest
