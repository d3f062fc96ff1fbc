/*
 * Passes the screens' sounds to the audio module and their one-value events to the
 * DataHooks::SendEvent hook.
 */
#include "game/screens/ScreenParts.h"

#include "game/core/AudioModule.h"
#include "game/data/DataHooks.h"

#include <string>

namespace game {

void ScreenParts::PlayClick()
{
    PlaySound("click");
}

void ScreenParts::PlaySound(const std::string& name)
{
    AudioModule::Instance().PlayAudioEffect(name);
}

void ScreenParts::SendValue(const std::string& eventName, int value)
{
    // The hook may be unset; the event is then dropped without a log line.
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(eventName, std::to_string(value));
}

void ScreenParts::SendByMode(GameMode mode, const char* relax, const char* combo, const char* hero, int value)
{
    SendValue(mode == GameMode::Relax ? relax : mode == GameMode::Combo ? combo : hero, value);
}

} // namespace game
