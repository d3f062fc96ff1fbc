/*
 * Hands a message to the first receiver there is: the Show hook, then the game manager, and last
 * the warning log.
 */
#include "game/screens/Toast.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"

namespace game {

void Toast::Message(const std::string& message)
{
    if (Show) {
        Show(message);
        return;
    }
    if (GameManager* shell = GameManager::Instance.Get()) {
        shell->ShowMessage(message);
        return;
    }
    engine::Log::Warning("No app shell for the toast \"{}\"", message);
}

} // namespace game
