#pragma once

// The levels tab, the level grid and the daily tab as the game builds them (their registered templates) on a
// headless 1080 x 1920 engine: an in-memory store with a data store and a fixed local clock, the panel manager, a
// full-screen canvas standing in for the home screen's tab parent, and records of the toasts, the analytics values
// and the grants. Preview bundles come from the build's generated assets unless a test points the streaming
// assets at a folder of its own.
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameSetup.h"
#include "game/core/UIManager.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/SettingModule.h"
#include "game/screens/LevelsUI.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/Toast.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace levelstest {

class LevelsFixture : public uitest::UITest {
protected:
    LevelsFixture()
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        SetToday(engine::DateTime(2026, 12, 27));
        game::DailyPuzzleMonthData::Reset();
        m_OldStreaming = engine::Application::StreamingAssetsPath();
        game::RegisterGame();
        game::DataHooks::SendEvent = [this](const std::string& name, const std::string& param) {
            m_Analytics.push_back(name + ":" + param);
        };
        game::Toast::Show = [this](const std::string& text) { m_Toasts.push_back(text); };
        game::RewardGrant::Report = [this](const std::string& currency, int value, const std::string& type,
                                           const std::string& cart) {
            m_Grants.push_back(currency + " " + std::to_string(value) + " " + type + " " + cart);
        };
        game::EventManager::Instance().RegisterEvent(
            game::EventName::UI_UPDATE_PLAY_RED_POINT,
            game::EventCallback([this](const game::EventInfo&) { ++m_RedPointUpdates; }));
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        m_Manager = game::UIManager::Instance();
        m_Home = MakeCanvas("Home")->GetObject();
        Step();
    }

    ~LevelsFixture() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        game::DataHooks::Reset();
        game::Toast::Show = nullptr;
        game::RewardGrant::Report = nullptr;
        game::DailyPuzzleMonthData::Reset();
        if (game::AudioModule::CheckInstance())
            game::AudioModule::Instance().Destroy();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::Application::SetStreamingAssetsPath(m_OldStreaming);
        engine::Clock::UseSystem();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // Local midday of `day`, with no offset from UTC.
    static void SetToday(const engine::DateTime& day)
    {
        engine::Clock::Set(engine::DateTime(day.Year(), day.Month(), day.Day(), 12, 0, 0, engine::DateTimeKind::Utc));
    }

    // Stores `stars` stars of a mode as whole levels of 3 from level 0, and a last level holding what remains.
    static void StoreStars(game::GameMode mode, int stars, int firstLevel = 0)
    {
        std::string record;
        for (int id = firstLevel; stars > 0; ++id, stars -= 3)
            record += (record.empty() ? "" : "|") + std::to_string(id) + "-" + std::to_string(std::min(stars, 3));
        const std::string key = std::string("LevelStarList") + (mode == game::GameMode::Relax ? "" : EnumName(mode));
        engine::PlayerPrefs::SetString(key, record);
    }

    // Stores a day of the calendar as passed with `stars`; the calendar is read anew on its next use.
    static void PassDay(const engine::DateTime& day, int stars)
    {
        const std::string key = game::DailyPuzzleDayData::KeyDate(day);
        engine::PlayerPrefs::SetString("DailyPuzzleDayPass_" + key, "1");
        engine::PlayerPrefs::SetInt("DailyPuzzleDayStar_" + key, stars);
        game::DailyPuzzleMonthData::Reset();
    }

    // A tab view built from its template under the home stand-in; its first frame has run.
    template <typename T> T* MakeTab(const std::string& path)
    {
        engine::Object* object = engine::Resources::Instantiate(path, m_Home);
        T* tab = object->GetComponent<T>();
        EXPECT_NE(tab, nullptr) << path;
        return tab;
    }

    void Wait(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    engine::LogCapture m_Quiet;
    std::string m_OldStreaming;
    game::DataManager* m_Data = nullptr;
    game::UIManager* m_Manager = nullptr;
    engine::Object* m_Home = nullptr;
    std::vector<std::string> m_Analytics;
    std::vector<std::string> m_Toasts;
    std::vector<std::string> m_Grants;
    int m_RedPointUpdates = 0;
};

} // namespace levelstest
