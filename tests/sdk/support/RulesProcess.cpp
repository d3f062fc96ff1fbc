/*
 * Launches the SDK up to the point where event rules can run, and lets tests move the clock,
 * change remote values and read the events sent. Launch runs once in SetUp and again in each
 * Relaunch, on the same fakes. Events are seen in two places: the analytics fake, and the list of
 * mirrored tokens, which keeps growing across launches.
 */
#include "tests/sdk/support/RulesProcess.h"

#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"

#include <fmt/format.h>

#include <algorithm>

namespace sdktest {

using Lumafen::LumaEventHandler;
using Answer = platform::FakeRemoteConfigService::FetchAnswer;

void RulesProcess::SetUp()
{
    AnalyticsProcess::SetUp();
    // Must come before Launch, which initializes remote configuration and expects this fake to
    // have defaults waiting for an answer.
    platform::RemoteConfigService::SetCurrent(remote);
    Launch();
}

void RulesProcess::Launch()
{
    Lumafen::EventManager::ConnectHooks();
    LumaEventHandler::OnTrackEvent.Subscribe([this](const std::string& token) { mirrored.push_back(token); });
    LumaEventHandler::OnTrackRevenueEvent.Subscribe(
        [this](const std::string& token, const std::string& currency, double value) {
            mirrored.push_back(fmt::format("{} {} {}", token, currency, value));
        });
    StartAnalytics();
    Lumafen::FirebaseRemoteConfig::Initialization();
    ASSERT_TRUE(remote->AnswerSetDefaults());
}

void RulesProcess::Relaunch(double hoursLater)
{
    // The clock moves before the restart, so the new process starts at the later time. Relaunch
    // and AdvanceHours share m_Local, so their hours add up.
    m_Local = m_Local.AddSeconds(hoursLater * 3600);
    SetLocalNow(m_Local, StartOffsetHours);
    RestartProcess();
    Launch();
}

void RulesProcess::AdvanceHours(double hours)
{
    m_Local = m_Local.AddSeconds(hours * 3600);
    SetLocalNow(m_Local, StartOffsetHours);
}

void RulesProcess::ActivateRemote(const platform::RemoteEntries& values)
{
    ASSERT_TRUE(remote->AnswerFetch(Answer::Success(values)));
    ASSERT_TRUE(remote->AnswerActivate());
}

void RulesProcess::PublishRemote(const platform::RemoteEntries& values)
{
    ASSERT_TRUE(remote->PublishUpdate(values));
    // The update arrives on another thread, and its handler needs a frame to run and ask for the
    // activation; without it there would be none to answer.
    StepFrames(1);
    ASSERT_TRUE(remote->AnswerActivate());
    StepFrames(1);
}

void RulesProcess::Revenue(const std::string& format, double revenue)
{
    Lumafen::EventManager::TriggerAdLifecycleEvent(static_cast<Lumafen::AdLifecycle>(5), "unit-1", "network-1",
                                                   format, "Level_Success", "wf-1", "REQKEY", "", revenue, false, "",
                                                   -1, 0, 0);
}

std::vector<std::string> RulesProcess::TakeEvents()
{
    const auto names = analytics->EventNames();
    // With 3 names taken before and 5 now, the last two are returned. The minimum keeps the start
    // inside the list if it has become shorter than the mark; the result is then empty.
    std::vector<std::string> taken(names.begin() + static_cast<ptrdiff_t>(std::min(m_Taken, names.size())),
                                   names.end());
    m_Taken = names.size();
    return taken;
}

// Counts over the whole list and leaves the mark of TakeEvents alone, so the two can be mixed.
int RulesProcess::Sent(const std::string& name) const
{
    const auto names = analytics->EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

} // namespace sdktest
