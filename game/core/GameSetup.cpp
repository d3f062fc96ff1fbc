#include "game/core/GameSetup.h"

#include "engine/core/SceneManager.h"
#include "game/templates/BoardTemplates.h"

namespace game {

void RegisterGame()
{
    // The start-up scene; its loading screen arrives with the start-up screen.
    engine::SceneManager::Register("Load", [] {});
    BoardTemplates::Register();
}

} // namespace game
