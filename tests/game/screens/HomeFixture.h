#pragma once

// The game scene with the home screen's panels over it: the level controller fixture plus the panel manager, tab
// views that record what the home screen asks of them (registered in place of the real ones for the test's
// length), a long "click" sound whose voices can be counted, and the analytics events the game sent (kept in the
// SDK's pre-start cache, since analytics never starts here).
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/json/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/HomeTab.h"
#include "game/screens/PlayPanel.h"
#include "sdk/core/AnalyticsManager.h"
#include "tests/game/board/LevelControllerFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hometest {

// What the fake tab views were asked, in order: "init 0", "show 1", "show 0 with 3", "close 2".
inline std::vector<std::string> g_TabCalls;

class FakeTab : public game::HomeTab {
public:
    int Index = 0;
    void ShowUI(const std::optional<game::UIParams>& parms) override
    {
        GetObject()->SetActive(true);
        g_TabCalls.push_back("show " + std::to_string(Index) + (parms ? " with " + std::to_string(parms->size()) : ""));
    }
    void CloseUI() override
    {
        GetObject()->SetActive(false);
        g_TabCalls.push_back("close " + std::to_string(Index));
    }
    void Init(game::Delegate<void(bool)> controlCanClick) override
    {
        ControlCanClick = std::move(controlCanClick);
        g_TabCalls.push_back("init " + std::to_string(Index));
    }
    game::Delegate<void(bool)> ControlCanClick;
};

class HomeFixture : public leveltest::LevelControllerFixture {
protected:
    using Paths = decltype(game::HomeScreen<game::Base>::TabPaths);
    static constexpr Paths kTabPaths = game::HomeScreen<game::Base>::TabPaths;

    void SetUp() override
    {
        LevelControllerFixture::SetUp();
        g_TabCalls.clear();
        for (int i = 0; i < 3; ++i) {
            const std::string path = kTabPaths[static_cast<size_t>(i)];
            if (engine::Resources::HasTemplate(path))
                m_RealTabs[path] = *engine::Resources::LoadTemplate(path);
            engine::Resources::RegisterTemplate(path, [i] {
                engine::Object* object = engine::CreateUIObject("FakeTab" + std::to_string(i));
                object->AddComponent<FakeTab>()->Index = i;
                return object;
            });
        }
        // Long enough to be still playing when the test counts it.
        m_Data->AudioDic["click"] = std::make_shared<engine::AudioClip>("click", std::vector<int16_t>(100000, 0), 100, 1);
        game::AudioManager::Create();
        WriteLevel(0, 8, 60);
    }

    void TearDown() override
    {
        // Back to the real tab views, or to none where there were none.
        for (const char* path : kTabPaths) {
            auto it = m_RealTabs.find(path);
            engine::Resources::RegisterTemplate(
                path, it != m_RealTabs.end() ? it->second : engine::TemplateBuilder([] { return nullptr; }));
        }
        LevelControllerFixture::TearDown();
    }

    // Opens the home screen as the game does and lets its first frame run.
    game::PlayPanel* OpenHome(const game::UIParams& params)
    {
        auto* panel = dynamic_cast<game::PlayPanel*>(game::UIManager::Instance()->ShowUI(game::UIPath::PlayPanel, true, params));
        Step(2);
        return panel;
    }

    game::UIBase* Open(const char* path, const game::UIParams& params = {})
    {
        game::UIBase* panel = game::UIManager::Instance()->ShowUI(path, true, params);
        Step(2);
        return panel;
    }

    static void Click(const engine::Ref<engine::Button>& button)
    {
        ASSERT_TRUE(button);
        button->OnClick().Invoke();
    }

    static FakeTab* Tab(game::PlayPanel* panel, int index)
    {
        return dynamic_cast<FakeTab*>(panel->TabView(index));
    }

    // "click" voices playing now.
    static int Clicks()
    {
        auto& backend = dynamic_cast<engine::SilentAudioBackend&>(engine::Engine::Get<engine::AudioSystem>().Backend());
        int n = 0;
        for (const auto& [id, voice] : backend.Voices())
            n += voice.clip == "click";
        return n;
    }

    // Analytics events of that name sent so far.
    static int Events(const std::string& name)
    {
        const std::string cache = engine::PlayerPrefs::GetString(std::string(Lumafen::AnalyticsManager::CACHED_EVENT_KEY));
        engine::JsonParseResult parsed = engine::ParseJson(cache);
        if (!parsed || !parsed.value->is_array())
            return 0;
        int n = 0;
        for (const auto& item : *parsed.value)
            n += item.value("eventName", std::string()) == name;
        return n;
    }

    bool IsOpen(const char* path) const { return game::UIManager::Instance()->GetUI(path) != nullptr; }

    std::map<std::string, engine::TemplateBuilder> m_RealTabs;
};

} // namespace hometest
