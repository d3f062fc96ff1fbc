/*
 * Plays the "click" effect that OnTap's listeners ask for.
 */
#include "game/screens/ScreenControls.h"

#include "game/core/AudioModule.h"

namespace game {

void ScreenControls::PlayClick()
{
    AudioModule::Instance().PlayAudioEffect("click");
}

} // namespace game
