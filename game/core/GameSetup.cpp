#include "game/core/GameSetup.h"

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"
#include "game/core/GameManager.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/templates/BoardTemplates.h"
#include "game/templates/DialogTemplates.h"
#include "game/templates/EventsTemplates.h"
#include "game/templates/EventTemplates.h"
#include "game/templates/GameSceneTemplate.h"
#include "game/templates/LevelsTemplates.h"
#include "game/templates/HomeTemplates.h"
#include "game/templates/StartupTemplates.h"
#include "sdk/core/AnalyticsManager.h"

namespace game {

void RegisterGame()
{
    AudioModule::ConnectDataHooks();
    DataHooks::SendEvent = [](const std::string& eventName, const std::string& param) {
        Lumafen::AnalyticsManager::SendEvent(eventName, Lumafen::ParamValue(param));
    };
    RegisterStartupTemplates();
    BoardTemplates::Register();
    GameSceneTemplate::Register();
    DialogTemplates::Register();
    RegisterEventsTemplates();
    EventTemplates::Register();
    LevelsTemplates::Register();
    HomeTemplates::Register();

    // The start-up scene: the app shell and the data store, which outlive it, and the loading screen. The audio
    // manager is made here and outlives the scene too.
    engine::SceneManager::Register("Load", [] {
        AudioManager::Create();
        engine::Object::Create("GameManager")->AddComponent<GameManager>();
        engine::Object::Create("DataManager")->AddComponent<DataManager>();
        engine::Resources::Instantiate("Prefabs/LoadPanel");
    });
    // The game scene: header, board, toolbar and the level controller, which starts the current level.
    engine::SceneManager::Register("Game", [] { engine::Resources::Instantiate(GameSceneTemplate::Path); });
}

} // namespace game
