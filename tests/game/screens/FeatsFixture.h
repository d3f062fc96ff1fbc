#pragma once

// The events tab and its panels on a stepped headless 1080 x 1920 engine: an in-memory store, a fixed local clock
// and seed, a data store that has loaded today's quests and the feats, the panel manager, the tab's templates, a
// scriptable rewarded-video back end, and records of the prop grants, toasts, one-value analytics events and
// bus messages. Frames are 0.02 s, so animation times are whole numbers of frames.
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Presenter.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/UIManager.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "game/screens/EventsUI.h"
#include "game/screens/FeatRewardPanel.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/Toast.h"
#include "game/templates/EventsTemplates.h"
#include "sdk/ads/AdManager.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/FakeAdsImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace featstest {

// A pixel of a screenshot that must pass a colour test.
struct Probe {
    const char* name;
    int x, y;
    std::function<bool(engine::Color)> is;
};

// Colour tests for the probes, loose enough for anti-aliasing and the shading of the pictures.
struct Looks {
    static bool Yellow(engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.7f; }
    static bool Green(engine::Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; }
    static bool Pale(engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.8f; }
    static bool Warm(engine::Color c) { return c.r > c.b + 0.25f && c.r > 0.4f; }
    static bool Dark(engine::Color c) { return c.r > 0.05f && c.r < 0.5f && c.r > c.b; }
    static bool Empty(engine::Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }
};

class EventsFixture : public uitest::UITest {
protected:
    static constexpr float kStep = 0.02f;

    EventsFixture()
    {
        engine::PlayerPrefs::SetStore(m_Store);
        engine::Random::Seed(11);
        engine::Clock::Set(engine::DateTime(2026, 6, 15, 12, 0, 0, engine::DateTimeKind::Utc));
        game::RegisterEventsTemplates();
        game::DataHooks::SendEvent = [this](const std::string& name, const std::string& value) {
            m_Events.push_back(name + ":" + value);
        };
        game::RewardGrant::Report = [this](const std::string& currency, int value, const std::string& type,
                                           const std::string& cart) {
            m_Grants.push_back(currency + " " + std::to_string(value) + " " + type + " " + cart);
        };
        game::Toast::Show = [this](const std::string& text) { m_Toasts.push_back(text); };
        for (const char* name : {game::EventName::UI_UPDATE_EVENTS_RED_POINT, game::EventName::UI_UPDATE_PLAY_RED_POINT,
                                 game::EventName::UI_UPDATE_FEAT_ITEM, game::EventName::UI_SWITCH_PLAY_TAB}) {
            const std::string message = name;
            game::EventManager::Instance().RegisterEvent(
                message, game::EventCallback([this, message](const game::EventInfo& info) {
                    m_Messages.push_back(message + (info.ValueAs<int>() ? ":" + std::to_string(info.GetInt()) : ""));
                }));
        }
        m_Ads = testsupport::InstallFakeAds({.interstitialShows = false, .bannerEnabled = false});
        game::AudioManager::Create();
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        m_Manager = game::UIManager::Instance();
        Wait(kStep); // the store loads today's quests and the feats
    }

    ~EventsFixture() override
    {
        engine::Tweens::KillAll();
        game::EventManager::Instance().RemoveAllEvent();
        game::DataHooks::Reset();
        game::RewardGrant::Report = nullptr;
        game::Toast::Show = nullptr;
        Lumafen::AdManager::ResetProcessState();
        if (game::AudioModule::CheckInstance())
            game::AudioModule::Instance().Destroy();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        if (game::PlayerDataModule::CheckInstance())
            game::PlayerDataModule::Instance().Destroy();
        engine::Clock::UseSystem();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void Wait(float seconds)
    {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kStep);
    }

    // The events tab on a screen canvas, shown as the home screen shows it, after its first frame.
    game::EventsUI* OpenEvents()
    {
        engine::Canvas* canvas = MakeCanvas("Home");
        engine::Object* view = engine::Resources::Instantiate(game::EventsUI::TemplatePath, canvas->GetObject());
        auto* events = view->GetComponent<game::EventsUI>();
        events->ShowUI(std::nullopt);
        Wait(kStep);
        return events;
    }

    // Every quest of today at its target.
    void CompleteAllQuests()
    {
        for (auto& [type, task] : m_Data->TaskDict)
            task.progress = task.limit;
    }

    game::MahFeat& Feat(game::FeatType type) { return *m_Data->GetFeat(type); }

    static void Press(engine::Button* button)
    {
        ASSERT_TRUE(button);
        button->Press();
    }

    template <typename T> T* Open(const char* path) const
    {
        return dynamic_cast<T*>(m_Manager->GetUI(path));
    }

    // Renders the screen; with MAHJONG_SCREENSHOTS set the picture is also saved there as `name`.png.
    static std::shared_ptr<engine::Texture> Shot(const std::string& name)
    {
        auto picture = engine::Presenter::RenderOffscreen();
        if (const char* folder = std::getenv("MAHJONG_SCREENSHOTS"); folder && picture)
            engine::Presenter::SavePng(*picture, std::string(folder) + "/" + name + ".png");
        return picture;
    }
    static void ExpectProbes(const engine::Texture& picture, const std::vector<Probe>& probes)
    {
        for (const Probe& p : probes) {
            const engine::Color c = picture.PixelAt(p.x, p.y);
            EXPECT_TRUE(p.is(c)) << p.name << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
        }
    }

    size_t Count(const std::vector<std::string>& record, const std::string& entry) const
    {
        return static_cast<size_t>(std::count(record.begin(), record.end(), entry));
    }

    engine::LogCapture m_Quiet;
    std::shared_ptr<engine::MemoryPrefsStore> m_Store = std::make_shared<engine::MemoryPrefsStore>();
    game::DataManager* m_Data = nullptr;
    game::UIManager* m_Manager = nullptr;
    testsupport::FakeAdsImpl* m_Ads = nullptr;
    std::vector<std::string> m_Events;
    std::vector<std::string> m_Grants;
    std::vector<std::string> m_Toasts;
    std::vector<std::string> m_Messages;
};

} // namespace featstest
