#include "game/core/GameSetup.h"

#include "engine/core/SceneManager.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"

namespace game {

void RegisterGame()
{
    AudioModule::ConnectDataHooks();
    // The start-up scene; its loading screen arrives with the start-up screen. The audio manager is made here and
    // outlives the scene.
    engine::SceneManager::Register("Load", [] { AudioManager::Create(); });
}

} // namespace game
