#pragma once

// A data store on a headless engine for the data tests: an in-memory store, a fixed local clock, a seeded
// generator, a private resource folder for level and sound files, and a record of the event-bus messages and
// analytics events the store sends. Everything static it touches is put back afterwards.
#include "engine/app/Clock.h"
#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/data/DailyPuzzleMonthData.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "tests/support/AssetFiles.h"
#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace datatest {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

inline TimeSpan Hours(int hours)
{
    return TimeSpan{hours * 3600LL * TimeSpan::TicksPerSecond};
}

// Sets the local wall clock to the given local time, `offsetHours` ahead of UTC.
inline void SetLocalNow(const DateTime& local, int offsetHours = 0)
{
    engine::Clock::Set(DateTime(local.Ticks(), DateTimeKind::Utc) - Hours(offsetHours), Hours(offsetHours));
}

// A level file's text: `tiles` positions on one layer, with the given id and limit.
inline std::string LevelText(int id, int tiles = 4, int limit = 60)
{
    std::string cards;
    for (int i = 0; i < tiles; ++i)
        cards += (i ? "," : "") + std::string("[") + std::to_string(2 * i) + ",0,0]";
    return "{\"id\":" + std::to_string(id) + ",\"limit\":" + std::to_string(limit)
        + ",\"groupCount\":1,\"cardList\":[" + cards + "]}";
}

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Random::Seed(20250310);
        SetLocalNow(DateTime(2026, 3, 10, 12, 0, 0));
        game::DailyPuzzleMonthData::Reset();
        game::DataHooks::Reset();
        game::DataHooks::SendEvent = [this](const std::string& name, const std::string& param) {
            m_Analytics.push_back(name + ":" + param);
        };
        m_OldRoots = engine::Resources::Roots();
        engine::Resources::SetRoots({m_Root.string()});
        for (const char* message : {game::EventName::UI_UPDATE_EVENTS_RED_POINT,
                 game::EventName::UI_UPDATE_PLAY_RED_POINT, game::EventName::EVENTS_NOTICE_COMPLETE}) {
            const std::string name = message;
            game::EventManager::Instance().RegisterEvent(
                name, game::EventCallback([this, name](const game::EventInfo&) { m_Messages.push_back(name); }));
        }
    }

    void TearDown() override
    {
        game::EventManager::Instance().RemoveAllEvent();
        game::DataHooks::Reset();
        game::DailyPuzzleMonthData::Reset();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::Resources::SetRoots(m_OldRoots);
        engine::Clock::UseSystem();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // Writes a resource file under the private root ("Levels/Relax/level_3" gets ".json").
    void WriteFile(const std::string& path, const std::string& text) { testsupport::WriteFile(m_Root / path, text); }

    void WriteLevel(const std::string& path, int id, int tiles = 4, int limit = 60)
    {
        WriteFile(path + ".json", LevelText(id, tiles, limit));
    }

    // A short mono WAV file of silence.
    void WriteSound(const std::string& path)
    {
        testsupport::WriteWav(m_Root / (path + ".wav"), 8000, 1, 16, std::vector<int>(64, 0));
    }

    // A store on a new object of the scene; with `start` its first frame runs (tasks and feats load).
    game::DataManager* MakeStore(bool start = true)
    {
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        if (start)
            Step();
        return m_Data;
    }

    void Step(int frames = 1) { testsupport::StepFrames(m_Engine, frames, 1.0f / 60); }

    static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, "<absent>"); }
    static int StoredInt(const char* key, int fallback = -999) { return engine::PlayerPrefs::GetInt(key, fallback); }

    // How often a message was raised since the last Clear.
    size_t Raised(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& message : m_Messages)
            n += message == name;
        return n;
    }
    void ClearRecords()
    {
        m_Messages.clear();
        m_Analytics.clear();
    }

    // Keeps the store's log lines (the whole feat map on every save) out of the test output; a test's own capture
    // records inside it.
    engine::LogCapture m_Quiet;
    engine::Engine m_Engine;
    game::DataManager* m_Data = nullptr;
    testsupport::TempFolder m_Folder;
    std::filesystem::path m_Root = m_Folder.Path();
    std::vector<std::string> m_OldRoots;
    std::vector<std::string> m_Messages;
    std::vector<std::string> m_Analytics;
};

} // namespace datatest
