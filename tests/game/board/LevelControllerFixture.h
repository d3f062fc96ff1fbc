#pragma once

// The game scene as the game builds it (template "Prefabs/GameScene": board, header, toolbar, level controller)
// on a stepped headless engine with an in-memory store, a data store, level files of our own in a private
// resource folder ahead of the generated ones, recorded analytics and bus messages, and fake end screens that
// record the hand-off. Taps go in as pointer input at a tile's face.
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/board/Card.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/board/GameController.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameSetup.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "game/templates/GameSceneTemplate.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

// A level file: `tiles` positions in a row on one layer (only the two ends are free), with id and limit.
inline std::string RowLevel(int id, int tiles, int limit = 60)
{
    std::string cards;
    for (int i = 0; i < tiles; ++i)
        cards += (i ? "," : "") + std::string("[") + std::to_string(2 * i - tiles + 1) + ",0,0]";
    return "{\"id\":" + std::to_string(id) + ",\"limit\":" + std::to_string(limit) +
           ",\"groupCount\":1,\"cardList\":[" + cards + "]}";
}

// Records the hand-off to the end screens as "won level stars time best" / "lost ..." lines.
struct FakeEndScreens : game::INewCompletePanel, game::ICompletePanel {
    std::vector<std::string> Calls;
    bool Shown = false;
    void OnStart() override {}
    void OnLevelLoaded(bool) override {}
    void Complete(game::GameMode, bool, bool isSuccess, int level, int stars, int time, int best) override
    {
        Calls.push_back(std::string(isSuccess ? "won " : "lost ") + std::to_string(level) + " " +
                        std::to_string(stars) + " " + std::to_string(time) + " " + std::to_string(best));
    }
    void RemoveInter() override {}
    bool IsShown() const override { return Shown; }
    void Hide() override { Shown = false; }
    void SetHasInter(bool) override {}
};

class LevelControllerFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 50; // one clock tick per frame

    void SetUp() override
    {
        engine::Screen::SetSize(1080, 1920);
        engine::PlayerPrefs::SetStore(m_Store);
        engine::Random::Seed(5);
        m_OldRoots = engine::Resources::Roots();
        std::vector<std::string> roots{m_Root.Path().string()};
        roots.insert(roots.end(), m_OldRoots.begin(), m_OldRoots.end());
        engine::Resources::SetRoots(roots);
        game::RegisterGame();
        game::DataHooks::SendEvent = [this](const std::string& name, const std::string& param) {
            m_Analytics.push_back(name + ":" + param);
        };
        for (const char* name : {game::EventName::EVENT_GAME_OVER, game::EventName::EVENT_LOST_THIRD_STAR,
                                 game::EventName::UI_UPDATE_PLAY_RED_POINT}) {
            const std::string message = name;
            game::EventManager::Instance().RegisterEvent(
                message, game::EventCallback([this, message](const game::EventInfo&) { m_Messages.push_back(message); }));
        }
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
    }

    void TearDown() override
    {
        if (m_Scene)
            engine::Object::Destroy(m_Scene);
        Step();
        game::EventManager::Instance().RemoveAllEvent();
        game::DataHooks::Reset();
        if (game::SettingModule::CheckInstance())
            game::SettingModule::Instance().Destroy();
        engine::Resources::SetRoots(m_OldRoots);
        engine::PlayerPrefs::SetStore(nullptr);
    }

    void WriteLevel(int id, int tiles, int limit = 60)
    {
        testsupport::WriteFile(m_Root / ("Levels/Relax/level_" + std::to_string(id) + ".json"), RowLevel(id, tiles, limit));
    }

    // Builds the scene; its first frame starts the stored current level. The tiles have landed on return.
    game::GameController* OpenScene()
    {
        m_Scene = engine::Resources::Instantiate(game::GameSceneTemplate::Path);
        game::GameController* controller = m_Scene->GetComponent<game::GameController>();
        controller->NewCompletePanel = m_Screens;
        controller->CompletePanel = m_Screens;
        Step();
        StepSeconds(1.5f);
        return controller;
    }

    // Closes the scene as quitting the game does (the store stays).
    void CloseScene()
    {
        engine::Object::Destroy(m_Scene);
        m_Scene = nullptr;
        Step();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_Engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    static std::vector<game::Card*> Tiles(game::GameController* controller)
    {
        std::vector<game::Card*> tiles;
        if (controller->Board && controller->Board->cardGroup)
            for (const auto& card : controller->Board->cardGroup->GetCardList())
                if (card)
                    tiles.push_back(card.Get());
        return tiles;
    }
    static std::vector<int> Faces(game::GameController* controller)
    {
        std::vector<int> faces;
        for (const game::Card* card : Tiles(controller))
            faces.push_back(card->Value);
        return faces;
    }

    // A free pair of equal faces of the live board, or two nothings.
    static std::pair<game::Card*, game::Card*> FreePair(game::GameController* controller)
    {
        std::vector<game::Card*> free;
        for (game::Card* card : Tiles(controller))
            if (!controller->Board->CheckCovered(card))
                free.push_back(card);
        for (size_t i = 0; i < free.size(); ++i)
            for (size_t j = i + 1; j < free.size(); ++j)
                if (free[i]->Value == free[j]->Value)
                    return {free[i], free[j]};
        return {nullptr, nullptr};
    }

    void Tap(const game::Card* card)
    {
        const engine::Vector3 at = card->TouchObj->GetTransform()->Position();
        engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Press, {at.x, at.y});
        engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Release, {at.x, at.y});
        Step();
    }

    // Plays the live board out through taps, pair by free pair; the level is booked on return.
    void PlayOut(game::GameController* controller)
    {
        for (int pairs = 0; pairs < 20 && controller->CurState() != game::GameState::GameOver; ++pairs) {
            auto [a, b] = FreePair(controller);
            ASSERT_TRUE(a && b);
            Tap(a);
            Tap(b);
            StepSeconds(1.2f);
        }
        ASSERT_EQ(controller->CurState(), game::GameState::GameOver);
    }

    size_t Raised(const std::string& name) const
    {
        return static_cast<size_t>(std::count(m_Messages.begin(), m_Messages.end(), name));
    }
    size_t Sent(const std::string& prefix) const
    {
        return static_cast<size_t>(std::count_if(m_Analytics.begin(), m_Analytics.end(),
                                                 [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }

    engine::Engine m_Engine;
    std::shared_ptr<engine::MemoryPrefsStore> m_Store = std::make_shared<engine::MemoryPrefsStore>();
    testsupport::TempFolder m_Root;
    std::vector<std::string> m_OldRoots;
    engine::Ref<game::DataManager> m_Data;
    engine::Object* m_Scene = nullptr;
    std::shared_ptr<FakeEndScreens> m_Screens = std::make_shared<FakeEndScreens>();
    std::vector<std::string> m_Analytics;
    std::vector<std::string> m_Messages;
    engine::LogCapture m_Quiet;
};

} // namespace leveltest
