#pragma once

// The small dialogs on the game screen: the level controller's scene (LevelControllerFixture) with the app shell
// for toasts, the panel manager, a scriptable ads back end in place of the mediation one, and records of the prop
// grants' earning reports, the analytics events kept before analytics starts, the end screens' interstitial calls
// and the rewarded and interstitial requests.
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/screens/MessagePanel.h"
#include "game/screens/RewardInfo.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/AnalyticsManager.h"
#include "tests/game/board/LevelControllerFixture.h"
#include "tests/support/FakeAdsImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dialogstest {

// End screens that record what the reward panel cancels.
struct RecordingEndScreens : leveltest::FakeEndScreens {
    int removedInter = 0;
    std::vector<bool> hasInter;
    void RemoveInter() override { ++removedInter; }
    void SetHasInter(bool value) override { hasInter.push_back(value); }
};

class DialogsTest : public leveltest::LevelControllerFixture {
protected:
    void SetUp() override
    {
        LevelControllerFixture::SetUp();
        Lumafen::AnalyticsManager::ResetProcessState();
        Lumafen::AdManager::ResetProcessState();
        m_Ads = testsupport::InstallFakeAds();
        game::RewardGrant::Report = [this](const std::string& currency, int value, const std::string& type,
                                           const std::string& cart) {
            m_Earned.push_back(currency + " " + std::to_string(value) + " " + type + " " + cart);
        };
        m_Shell = engine::Object::Create("GameManager")->AddComponent<game::GameManager>();
    }

    void TearDown() override
    {
        if (m_Shell)
            engine::Object::Destroy(m_Shell->GetObject());
        LevelControllerFixture::TearDown();
        game::RewardGrant::Report = nullptr;
        Lumafen::AdManager::ResetProcessState();
        Lumafen::AnalyticsManager::ResetProcessState();
    }

    // The game screen on a small level, with end screens that record the interstitial calls.
    game::GameController* OpenGame()
    {
        WriteLevel(0, 8, 60);
        game::GameController* controller = OpenScene();
        controller->NewCompletePanel = m_EndScreens;
        controller->CompletePanel = m_EndScreens;
        return controller;
    }

    // Opens a panel and lets its first frame run, which wires its buttons.
    template <typename Panel> Panel* Open(const std::string& path, const game::UIParams& params = {})
    {
        game::UIBase* base = game::UIManager::Instance()->ShowUI(path, false, params);
        Step();
        auto* panel = dynamic_cast<Panel*>(base);
        EXPECT_NE(panel, nullptr) << path;
        return panel;
    }

    static bool IsOpen(const std::string& path) { return game::UIManager::Instance()->GetUI(path) != nullptr; }

    // Two taps in one frame, then another one frame later (the panel may be closing by then).
    void TapFast(const engine::Ref<engine::Button>& button)
    {
        for (int i = 0; i < 2; ++i)
            if (engine::Button* b = button.Get())
                b->Press();
        Step();
        if (engine::Button* b = button.Get())
            b->Press();
    }

    // The names of the analytics events sent so far (kept until analytics starts), in order.
    static std::vector<std::string> Events()
    {
        std::vector<std::string> names;
        const std::string stored = engine::PlayerPrefs::GetString(Lumafen::AnalyticsManager::CACHED_EVENT_KEY);
        const engine::JsonParseResult parsed = engine::ParseJson(stored);
        if (parsed && parsed.value->is_array())
            for (const auto& item : *parsed.value)
                names.push_back(item.value("eventName", std::string()));
        return names;
    }
    static size_t EventCount(const std::string& name)
    {
        const auto names = Events();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }

    // The toasts on screen, oldest first.
    static std::vector<game::MessagePanel*> Toasts()
    {
        std::vector<game::MessagePanel*> toasts;
        for (game::MessagePanel* toast : engine::Object::FindObjectsOfType<game::MessagePanel>())
            if (!toast->GetObject()->IsDestroying())
                toasts.push_back(toast);
        return toasts;
    }

    testsupport::FakeAdsImpl* m_Ads = nullptr;
    std::shared_ptr<RecordingEndScreens> m_EndScreens = std::make_shared<RecordingEndScreens>();
    std::vector<std::string> m_Earned;
    engine::Ref<game::GameManager> m_Shell;

private:
};

} // namespace dialogstest
