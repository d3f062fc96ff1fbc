#pragma once

// Panels on a headless 1080 x 1920 engine for the panel-manager tests: small panel templates registered under
// "Tests/..." paths, a record of the panels' hooks and of the panel messages on the event bus, and the two panel
// sounds in the data store's cache so the effect sources show what was played. Time steps are 0.02 s, so the
// animations' durations are whole numbers of frames.
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/UIBase.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/data/SettingModule.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace paneltest {

// What the test panels' hooks were called with, in order.
inline std::vector<std::string> g_Hooks;

class TestPanel : public game::UIBase {
public:
    std::vector<std::string>* Hooks = &g_Hooks;
    size_t CallbackCount = 0;

protected:
    void OnShow(const game::UIParams& Parm) override { g_Hooks.push_back("OnShow:" + std::to_string(Parm.size())); }
    void OnClose(engine::Sequence&) override { g_Hooks.push_back("OnClose"); }
    void OnResiterCallback(const game::UICallbacks& Callbacks) override { CallbackCount = Callbacks.size(); }
    void OnShowOver() override { g_Hooks.push_back("OnShowOver"); }
    void OnCloseOver() override { g_Hooks.push_back("OnCloseOver"); }
};

// A full-screen panel; with `content` a 600 x 400 white frame in its centre that the animations move.
inline engine::Object* BuildPanel(game::PanelShowType style, game::UIType kind, bool content)
{
    engine::Object* root = engine::CreateUIObject("TestPanel");
    auto* rect = engine::RectTransform::Of(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* panel = root->AddComponent<TestPanel>();
    panel->ShowType = style;
    panel->UiType = kind;
    if (content) {
        engine::Object* frame = engine::CreateUIObject("Content", root);
        engine::RectTransform::Of(frame)->SetSizeDelta({600, 400});
        frame->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
        panel->m_Content = frame;
    }
    return root;
}

// Registers a test panel template and returns its path.
inline std::string RegisterPanel(const std::string& name, game::PanelShowType style,
                                 game::UIType kind = game::UIType::Dailog, bool content = true)
{
    const std::string path = "Tests/" + name;
    engine::Resources::RegisterTemplate(path, [=] { return BuildPanel(style, kind, content); });
    return path;
}

class PanelTest : public uitest::UITest {
protected:
    static constexpr float kStep = 0.02f;

    PanelTest()
    {
        g_Hooks.clear();
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        for (const char* name : {"dialog_show", "dialog_close"})
            m_Data->AudioDic[name] = std::make_shared<engine::AudioClip>(name, std::vector<int16_t>(1000, 0), 100, 1);
        game::AudioManager::Create();
        using game::EventName;
        for (const char* message : {EventName::UI_EVENT_EXIST_SHOW_DIALOG, EventName::UI_UIMANAGER_UI_CHANGE,
                 EventName::UI_EVENT_EFFECTLAYER_STATE, EventName::UI_EVENT_CLOSE_ALL_DIALOG}) {
            const std::string name = message;
            game::EventManager::Instance().RegisterEvent(
                name, game::EventCallback([this, name](const game::EventInfo& info) {
                    m_Messages.push_back(Short(name) + (info.ValueAs<bool>() ? (info.GetBool() ? ":1" : ":0") : ""));
                }));
        }
        // After the recorder, so the record reads in raise order: the manager answers a change inside it.
        m_Manager = game::UIManager::Instance();
        Wait(kStep);
        m_Messages.clear();
    }

    ~PanelTest() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        if (game::AudioModule::CheckInstance())
            game::AudioModule::Instance().Destroy();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    static std::string Short(const std::string& message)
    {
        if (message == game::EventName::UI_EVENT_EXIST_SHOW_DIALOG)
            return "exist";
        if (message == game::EventName::UI_UIMANAGER_UI_CHANGE)
            return "change";
        if (message == game::EventName::UI_EVENT_EFFECTLAYER_STATE)
            return "effect";
        return "closeall";
    }

    void Wait(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kStep);
    }

    // The clips of the sounds playing now, in voice order.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> out;
        auto& backend = dynamic_cast<engine::SilentAudioBackend&>(engine::Engine::Get<engine::AudioSystem>().Backend());
        for (const auto& [id, voice] : backend.Voices())
            out.push_back(voice.clip);
        return out;
    }

    // Live panel objects under the manager.
    size_t PanelObjects() const
    {
        size_t n = 0;
        for (size_t i = 0; i < m_Manager->GetObject()->ChildCount(); ++i)
            n += !m_Manager->GetObject()->Child(i)->IsDestroying();
        return n;
    }

    engine::LogCapture m_Quiet;
    game::DataManager* m_Data = nullptr;
    game::UIManager* m_Manager = nullptr;
    std::vector<std::string> m_Messages;
};

} // namespace paneltest
