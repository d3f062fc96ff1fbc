/*
 * Runs each test inside a make-believe app process built from process-wide state. The store,
 * clock, reachability and SDK statics are put in place first and the engine is created last;
 * ending a process destroys the engine first and clears the statics after it. A restart repeats
 * only the engine and statics part, so preferences and clock carry over.
 */
#include "tests/sdk/support/SdkProcess.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FakePermissionService.h"
#include "platform/FakeRemoteConfigService.h"
#include "sdk/core/AnalyticsHooks.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/FirebaseMessage.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/RateReviewManager.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusManager.h"

#include <cmath>

namespace sdktest {

void ResetSdkStatics()
{
    // Work posted by the old process dies with it.
    engine::MainThread::Clear();
    Lumafen::SdkHooks::Reset();
    Lumafen::LumaEventHandler::ResetProcessState();
    Lumafen::StatusManager::ResetProcessState();
    Lumafen::AnalyticsHooks::Reset();
    Lumafen::AnalyticsManager::ResetProcessState();
    Lumafen::FirebaseMessage::ResetProcessState();
    Lumafen::FirebaseRemoteConfig::ResetProcessState();
    Lumafen::EventManager::ResetProcessState();
    Lumafen::RateReviewManager::ResetProcessState();
    // The installed fakes forget their callers' callbacks; their stores stay.
    if (auto remote = std::dynamic_pointer_cast<platform::FakeRemoteConfigService>(
            platform::RemoteConfigService::Current()))
        remote->Restart();
    // The cast gives null when the current service is not the fake, and the step is then skipped.
    if (auto permissions = std::dynamic_pointer_cast<platform::FakePermissionService>(
            platform::PermissionService::Current()))
        permissions->Restart();
}

void SetLocalNow(const engine::DateTime& local, int offsetHours)
{
    const engine::TimeSpan offset{offsetHours * 3600LL * engine::TimeSpan::TicksPerSecond};
    // The local ticks are relabelled as UTC before the offset comes off: 12:00 local at +2 is set
    // as 10:00 UTC.
    engine::Clock::Set(engine::DateTime(local.Ticks(), engine::DateTimeKind::Utc) - offset, offset);
}

void SdkProcess::SetUp()
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    SetLocalNow(StartLocal(), StartOffsetHours);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ResetSdkStatics();
    m_Engine = std::make_unique<engine::Engine>();
}

void SdkProcess::TearDown()
{
    // The engine goes before the statics, so whatever its destruction leaves in them is cleared
    // too.
    m_Engine.reset();
    ResetSdkStatics();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Clock::UseSystem();
    engine::PlayerPrefs::SetStore(nullptr);
}

void SdkProcess::Restart(const std::function<void()>& beforeStart)
{
    m_Engine.reset();
    ResetSdkStatics();
    // No engine exists while this runs, so the callback must not call Engine().
    if (beforeStart)
        beforeStart();
    m_Engine = std::make_unique<engine::Engine>();
}

void SdkProcess::StepFrames(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        m_Engine->Step(dt);
}

void SdkProcess::StepSeconds(double seconds, float dt)
{
    // A part frame counts as a whole one: 0.05 s at 0.02 s is 2.5, so 3 frames are stepped.
    StepFrames(static_cast<int>(std::ceil(seconds / dt - 1e-9)), dt);
}

} // namespace sdktest
