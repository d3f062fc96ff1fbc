#pragma once

// The game's start-up on a headless engine with every vendor stand-in faked: an in-memory store, a fixed local
// clock, the "Load" scene loaded as the executable loads it, frames of 0.02 s. Restart() ends the process (the
// engine, the SDK's and the game's statics, what the fakes hold for the old process) and keeps what a device
// keeps: the stored preferences, the clock and the fakes' own stores.
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetup.h"
#include "game/data/DataHooks.h"
#include "game/data/SettingModule.h"
#include "platform/FakeAnalyticsService.h"
#include "platform/FakeAttributionService.h"
#include "platform/FakeConsentService.h"
#include "platform/FakeCrashReports.h"
#include "platform/FakeLumaUtils.h"
#include "platform/FakePermissionService.h"
#include "platform/FakePushService.h"
#include "platform/FakeRemoteConfigService.h"
#include "platform/FakeSocialService.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/LumafenSdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace startuptest {

class StartupTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        SetLocalNow(engine::DateTime(2026, 3, 10, 12, 0, 0));
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        InstallFakes(true);
        consent->SetCanRequestAds(true);
        ResetStatics();
        StartProcess();
    }

    void TearDown() override
    {
        EndProcess();
        InstallFakes(false);
        engine::Clock::UseSystem();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // Ends this process and starts the next; `beforeStart` runs in between (to move the clock, say).
    void Restart(const std::function<void()>& beforeStart = nullptr)
    {
        EndProcess();
        if (beforeStart)
            beforeStart();
        StartProcess();
    }

    static void SetLocalNow(const engine::DateTime& local, int offsetHours = 2)
    {
        const engine::TimeSpan offset{offsetHours * 3600LL * engine::TimeSpan::TicksPerSecond};
        engine::Clock::Set(engine::DateTime(local.Ticks(), engine::DateTimeKind::Utc) - offset, offset);
    }

    // Loads the first scene as the executable does.
    void Launch() { engine::SceneManager::LoadScene("Load"); }

    // Both analytics back-ends come up; the SDK's chain goes on.
    void AnswerAnalytics(bool mainAvailable = true)
    {
        social->AnswerInit(true);
        analytics->AnswerDependencyCheck(mainAvailable ? platform::DependencyStatus::Available
                                                       : platform::DependencyStatus::UnavailableMissing);
    }

    void StepFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_Engine->Step(kStep);
    }
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5)); }
    // Steps until `done` holds, at most `limitSeconds`; the seconds that passed, or -1.
    double StepUntil(const std::function<bool()>& done, double limitSeconds)
    {
        for (int frame = 0; frame * kStep <= limitSeconds; ++frame) {
            if (done())
                return frame * kStep;
            StepFrames(1);
        }
        return -1;
    }
    static bool InGame() { return engine::SceneManager::ActiveSceneName() == "Game"; }

    std::shared_ptr<platform::FakeAnalyticsService> analytics = std::make_shared<platform::FakeAnalyticsService>();
    std::shared_ptr<platform::FakeCrashReports> crash = std::make_shared<platform::FakeCrashReports>();
    std::shared_ptr<platform::FakePushService> push = std::make_shared<platform::FakePushService>();
    std::shared_ptr<platform::FakeSocialService> social = std::make_shared<platform::FakeSocialService>();
    std::shared_ptr<platform::FakeConsentService> consent = std::make_shared<platform::FakeConsentService>();
    std::shared_ptr<platform::FakeLumaUtils> utils = std::make_shared<platform::FakeLumaUtils>();
    std::shared_ptr<platform::FakeAttributionService> attribution =
        std::make_shared<platform::FakeAttributionService>();
    std::shared_ptr<platform::FakeRemoteConfigService> remote = std::make_shared<platform::FakeRemoteConfigService>();
    std::shared_ptr<platform::FakePermissionService> permissions =
        std::make_shared<platform::FakePermissionService>();
    // How often the "Game" scene was activated in this process.
    int gameSceneLoads = 0;
    engine::LogCapture log;

private:
    // Installs the fakes, or puts the stand-ins' defaults back.
    void InstallFakes(bool on)
    {
        auto pick = [on](const auto& fake) { return on ? fake : nullptr; };
        platform::AnalyticsService::SetCurrent(pick(analytics));
        platform::CrashReports::SetCurrent(pick(crash));
        platform::PushService::SetCurrent(pick(push));
        platform::SocialService::SetCurrent(pick(social));
        platform::ConsentService::SetCurrent(pick(consent));
        platform::LumaUtils::SetCurrent(pick(utils));
        platform::AttributionService::SetCurrent(pick(attribution));
        platform::RemoteConfigService::SetCurrent(pick(remote));
        platform::PermissionService::SetCurrent(pick(permissions));
    }

    void StartProcess()
    {
        m_Engine = std::make_unique<engine::Engine>();
        game::RegisterGame();
        const auto builder = *engine::SceneManager::Builder("Game");
        engine::SceneManager::Register("Game", [this, builder] {
            ++gameSceneLoads;
            builder();
        });
        gameSceneLoads = 0;
    }

    void EndProcess()
    {
        m_Engine.reset();
        ResetStatics();
        // What the old process left waiting in the fakes goes with it.
        analytics->Restart();
        push->Restart();
        social->Restart();
        consent->Restart();
        attribution->Restart();
        remote->Restart();
        permissions->Restart();
    }

    static void ResetStatics()
    {
        engine::MainThread::Clear();
        Lumafen::LumafenSdk::ResetProcessState();
        Lumafen::AdManager::ResetProcessState();
        game::DataHooks::Reset();
        game::EventManager::Instance().RemoveAllEvent();
        if (game::AudioModule::CheckInstance())
            game::AudioModule::Instance().Destroy();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
    }

    std::unique_ptr<engine::Engine> m_Engine;
};

} // namespace startuptest
