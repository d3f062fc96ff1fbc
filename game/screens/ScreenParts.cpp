#include "game/screens/ScreenParts.h"

#include "game/core/AudioModule.h"
#include "game/data/DataHooks.h"

#include <string>

namespace game {

void ScreenParts::PlayClick()
{
    AudioModule::Instance().PlayAudioEffect("click");
}

void ScreenParts::SendByMode(GameMode mode, const char* relax, const char* combo, const char* hero, int value)
{
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(mode == GameMode::Relax ? relax : mode == GameMode::Combo ? combo : hero,
                             std::to_string(value));
}

} // namespace game
