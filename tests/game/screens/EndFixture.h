#pragma once

// The game scene as the game builds it, with its real end screens, on the level controller's fixture: the SDK's
// analytics up over a recording vendor, a scripted ads back end, remote values, the store review stand-in, and
// stand-in panels under the paths the end screens open, which record their parameters.
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/CompletePanel.h"
#include "game/screens/DailyCompletePanel.h"
#include "game/screens/DailyFailureUI.h"
#include "game/screens/NewCompletePanel.h"
#include "platform/FakeAnalyticsService.h"
#include "platform/FakeRemoteConfigService.h"
#include "platform/FakeSocialService.h"
#include "platform/StoreReview.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/StatusManager.h"
#include "tests/game/board/LevelControllerFixture.h"
#include "tests/support/FakeAdsImpl.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace endtest {

// A panel opened by path, with what it was given.
struct Opened {
    std::string path;
    game::UIParams params;
};
inline std::vector<Opened> g_Opened;

class StandInPanel : public game::UIBase {
public:
    std::string Path;

protected:
    void OnShow(const game::UIParams& Parm) override { g_Opened.push_back({Path, Parm}); }
};

class EndFixture : public leveltest::LevelControllerFixture {
protected:
    void SetUp() override
    {
        LevelControllerFixture::SetUp();
        g_Opened.clear();
        using game::UIPath;
        for (const char* path : {UIPath::CompleteRewardPanel, UIPath::PromptDialog, UIPath::PlayPanel}) {
            const std::string name = path;
            engine::Resources::RegisterTemplate(name, [name] {
                engine::Object* root = engine::CreateUIObject("StandIn");
                root->AddComponent<StandInPanel>()->Path = name;
                return root;
            });
        }
        platform::AnalyticsService::SetCurrent(m_Vendor);
        platform::SocialService::SetCurrent(m_Social);
        platform::StoreReview::SetCurrent(m_Review);
        SetRemote({});
        Lumafen::AnalyticsManager::Initialize(nullptr);
        m_Social->AnswerInit(true);
        Step();
        m_Vendor->AnswerDependencyCheck(platform::DependencyStatus::Available);
        Step();

        m_Ads = testsupport::InstallFakeAds({.interstitialShows = false, .bannerEnabled = false});
    }

    void TearDown() override
    {
        LevelControllerFixture::TearDown();
        Lumafen::AdManager::ResetProcessState();
        Lumafen::AnalyticsManager::ResetProcessState();
        Lumafen::StatusManager::ResetProcessState();
        engine::MainThread::Clear();
        platform::AnalyticsService::SetCurrent(nullptr);
        platform::SocialService::SetCurrent(nullptr);
        platform::RemoteConfigService::SetCurrent(nullptr);
        platform::StoreReview::SetCurrent(nullptr);
        g_Opened.clear();
    }

    // Remote values as the service's defaults.
    static void SetRemote(platform::RemoteEntries entries)
    {
        auto remote = std::make_shared<platform::FakeRemoteConfigService>();
        platform::RemoteConfigService::SetCurrent(remote);
        remote->SetDefaultsAsync(std::move(entries), [] {});
        remote->AnswerSetDefaults();
    }

    // Four-tile level files 0 to count - 1 of a mode's folder.
    void WriteLevels(const char* folder, int count, int limit = 60)
    {
        for (int id = 0; id < count; ++id) {
            const std::string file = "Levels/" + std::string(folder) + "/level_" + std::to_string(id) + ".json";
            testsupport::WriteFile(m_Root / file, leveltest::RowLevel(id, 4, limit));
        }
    }

    // Opens the game scene with the screens its template built; the tiles have landed on return.
    game::GameController* OpenGame()
    {
        m_Scene = engine::Resources::Instantiate(game::GameSceneTemplate::Path);
        game::GameController* controller = m_Scene->GetComponent<game::GameController>();
        Step();
        StepSeconds(1.5f);
        return controller;
    }

    template <typename T> T* Screen() const { return m_Scene->GetComponentInChildren<T>(true); }

    // Presses a button as the player does, at its centre.
    void Press(const engine::Ref<engine::Button>& button)
    {
        ASSERT_TRUE(button);
        const engine::Vector3 at = button->GetTransform()->Position();
        engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Press, {at.x, at.y});
        engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Release, {at.x, at.y});
        Step();
    }

    // The vendor's events of that name, each as its own parameters "name=value" (the common ones left out).
    std::vector<std::vector<std::string>> VendorEvents(const std::string& name) const
    {
        std::vector<std::vector<std::string>> found;
        for (const auto& event : m_Vendor->Events()) {
            if (event.name != name)
                continue;
            std::vector<std::string> params;
            for (const auto& p : event.parameters) {
                if (p.name == "network_state" || p.name == "sdk_version" || p.name == "pub_level_id" ||
                    p.name == "pub_mode" || p.name == "max_sdk")
                    continue;
                std::string value;
                if (const auto* i = std::get_if<int64_t>(&p.value))
                    value = std::to_string(*i);
                else if (const auto* d = std::get_if<double>(&p.value))
                    value = std::to_string(*d);
                else
                    value = std::get<std::string>(p.value);
                params.push_back(p.name + "=" + value);
            }
            found.push_back(params);
        }
        return found;
    }

    static size_t OpenedCount(const std::string& path)
    {
        return static_cast<size_t>(
            std::count_if(g_Opened.begin(), g_Opened.end(), [&](const Opened& o) { return o.path == path; }));
    }

    std::shared_ptr<platform::FakeAnalyticsService> m_Vendor = std::make_shared<platform::FakeAnalyticsService>();
    std::shared_ptr<platform::FakeSocialService> m_Social = std::make_shared<platform::FakeSocialService>();
    std::shared_ptr<platform::FakeStoreReview> m_Review = std::make_shared<platform::FakeStoreReview>();
    testsupport::FakeAdsImpl* m_Ads = nullptr;
};

} // namespace endtest
