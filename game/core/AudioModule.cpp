/*
 * Filters sound requests by the player's settings before they reach the audio manager. The
 * remembered track name links the two ways of playing music: the named form records it and the
 * form without arguments replays it.
 */
#include "game/core/AudioModule.h"

#include "game/core/AudioManager.h"
#include "game/data/DataHooks.h"
#include "game/data/SettingModule.h"

namespace game {

void AudioModule::PlayAudioEffect(const std::string& AudioName)
{
    if (AudioName.empty() || !SettingModule::Instance().AudioEffectState || !AudioManager::Instance)
        return;
    AudioManager::Instance->PlayAudioEffect(AudioName);
}

void AudioModule::PlayBackgroundMusic(const std::string& AudioName)
{
    AudioManager* manager = AudioManager::Instance.Get();
    // While the manager is paused the request is dropped whole, and the name is not remembered.
    if (AudioName.empty() || !manager || manager->isPause() || AudioName == m_CurSelectBackgroundName)
        return;
    manager->StopBackgroundMusic();
    // Remembered with music off too, so turning music on plays it.
    m_CurSelectBackgroundName = AudioName;
    if (SettingModule::Instance().AudioMusicState)
        manager->PlayBackgroundMusic(AudioName, true);
}

void AudioModule::PlayBackgroundMusic()
{
    if (m_CurSelectBackgroundName.empty() || !SettingModule::Instance().AudioMusicState || !AudioManager::Instance)
        return;
    AudioManager::Instance->PlayBackgroundMusic(m_CurSelectBackgroundName, false);
}

void AudioModule::StopBackgroundMusic()
{
    // The name stays remembered, so asking for the same track by name afterwards does nothing; the
    // form without arguments starts it again.
    if (AudioManager::Instance)
        AudioManager::Instance->StopBackgroundMusic();
}

void AudioModule::PauseBackgroundMusic()
{
    if (AudioManager::Instance)
        AudioManager::Instance->PauseBackgroundMusic();
}

void AudioModule::StopAudioEffect()
{
    if (AudioManager::Instance)
        AudioManager::Instance->StopAudioEffect();
}

void AudioModule::ConnectDataHooks()
{
    // The module is looked up at each call, so the hook captures nothing.
    DataHooks::PlayBackgroundMusic = [] { AudioModule::Instance().PlayBackgroundMusic(); };
    DataHooks::PauseBackgroundMusic = [] { AudioModule::Instance().PauseBackgroundMusic(); };
}

} // namespace game
