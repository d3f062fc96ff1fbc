/*
 * Forwards pointer clicks to AudioModule as a request for the configured sound.
 */
#include "game/core/ClickAudio.h"

#include "game/core/AudioModule.h"

namespace game {

void ClickAudio::OnPointerClick(engine::PointerEventData&)
{
    if (playAudio)
        AudioModule::Instance().PlayAudioEffect(ClickName);
}

} // namespace game
