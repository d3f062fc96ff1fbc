#include "game/core/AudioModule.h"

namespace game {

void AudioModule::PlayAudioEffect(const std::string& AudioName)
{
    (void)AudioName;
}

void AudioModule::PlayBackgroundMusic(const std::string& AudioName)
{
    (void)AudioName;
}

void AudioModule::PlayBackgroundMusic() {}

void AudioModule::StopBackgroundMusic() {}

void AudioModule::PauseBackgroundMusic() {}

void AudioModule::StopAudioEffect() {}

} // namespace game
