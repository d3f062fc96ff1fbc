/*
 * Plays music and effects on audio sources that Awake adds to the manager's own object. Requests
 * look their clip up by name in the data manager and are dropped while paused or when the clip is
 * not found. Effects rotate through a fixed set of sources, while music has one source that either
 * starts at once or goes through a fade-in routine. The pausing flag gates new requests, and
 * SetAudioPause and SetAudioPlay switch it.
 */
#include "game/core/AudioManager.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/core/EventInfo.h"
#include "game/data/DataManager.h"
#include "game/data/SettingModule.h"

namespace game {

AudioManager* AudioManager::Create()
{
    if (Instance)
        return Instance.Get();
    return engine::Object::Create("AudioManager")->AddComponent<AudioManager>();
}

void AudioManager::Awake()
{
    Instance = this;
    engine::Object::DontDestroyOnLoad(GetObject());
    // The sources are made here rather than on the first frame: music asked for in the frame the manager is made
    // would otherwise be dropped.
    engine::Object* object = GetObject();
    m_BackgroundAudioSource = object->AddComponent<engine::AudioSource>();
    m_BackgroundAudioSource->SetPlayOnAwake(false);
    m_BackgroundAudioSource->SetLoop(true);
    m_EffectAudioSourceList.clear();
    for (int i = 0; i < EffectSourceCount; ++i) {
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        m_EffectAudioSourceList.emplace_back(source);
    }
    IsInit = true;
}

void AudioManager::OnDestroy()
{
    // Only the manager that Instance names clears it, so the end of another copy leaves the live
    // one in place.
    if (Instance.Get() == this)
        Instance.Reset();
}

engine::AudioSource* AudioManager::EffectSource(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_EffectAudioSourceList.size()))
        return nullptr;
    return m_EffectAudioSourceList[static_cast<size_t>(index)].Get();
}

engine::AudioClipPtr AudioManager::FindClip(const std::string& name)
{
    return DataManager::Instance ? DataManager::Instance->GetAudioClip(name) : nullptr;
}

void AudioManager::PlayAudioEffect(const std::string& AudioName)
{
    if (AudioName.empty() || pausing || !IsInit)
        return;
    // The clip is looked up before the index moves, so an unknown name neither uses up a source
    // nor cuts off a playing effect.
    engine::AudioClipPtr clip = FindClip(AudioName);
    if (!clip)
        return;
    // The index starts at 0 and moves before use, so effects go to sources 1, 2, 3, 0 and so on;
    // at 3, 3 + 1 reaches the count of 4 and wraps to 0.
    m_CurrentIndex = m_CurrentIndex + 1 >= EffectSourceCount ? 0 : m_CurrentIndex + 1;
    engine::AudioSource* source = EffectSource(m_CurrentIndex);
    if (!source)
        return;
    if (source->IsPlaying())
        source->Stop();
    source->SetClip(std::move(clip));
    source->SetLoop(false);
    source->SetPlayOnAwake(false);
    source->Play();
}

void AudioManager::StopAudioEffect()
{
    for (const auto& ref : m_EffectAudioSourceList)
        if (engine::AudioSource* source = ref.Get(); source && source->Clip() && source->IsPlaying())
            source->Stop();
}

void AudioManager::ResumeAudioEffect()
{
    for (const auto& ref : m_EffectAudioSourceList)
        if (engine::AudioSource* source = ref.Get(); source && source->Clip() && source->IsPaused())
            source->UnPause();
}

void AudioManager::PlayBackgroundMusic(const std::string& AudioName, bool delay)
{
    if (!m_BackgroundAudioSource || AudioName.empty() || pausing)
        return;
    engine::AudioClipPtr clip = FindClip(AudioName);
    if (!clip)
        return;
    if (delay) {
        StartRoutine(FadeInMusic(std::move(clip)));
        return;
    }
    StartMusic(clip);
}

void AudioManager::StartMusic(const engine::AudioClipPtr& clip)
{
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    if (source->IsPlaying())
        source->UnPause();
    else
        source->Play();
}

// The clip is taken by value because the routine outlives the call that started it and needs its
// own hold on the clip across the wait.
engine::Routine AudioManager::FadeInMusic(engine::AudioClipPtr clip)
{
    co_await engine::WaitForEndOfFrame{};
    // Fetched after the wait, since the source may have been destroyed in the meantime.
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    if (!source)
        co_return;
    // A fade still running from an earlier track would fight this one over the volume.
    engine::Tweens::Kill(source);
    source->SetVolume(0);
    StartMusic(clip);
    // The tween reads the volume just set to 0 and raises it to 1 over MusicFadeSeconds. Passing
    // the source as its target is what lets the Kill above find it on the next track change.
    engine::Tweens::To<float>(
        source, [source] { return source->Volume(); }, [source](float volume) { source->SetVolume(volume); }, 1.0f,
        MusicFadeSeconds);
}

void AudioManager::StopBackgroundMusic()
{
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    if (source && source->Clip() && source->IsPlaying())
        source->Stop();
}

void AudioManager::PauseBackgroundMusic()
{
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    if (source && source->Clip() && source->IsPlaying())
        source->Pause();
}

void AudioManager::ResumeBackgroundMusic()
{
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    if (source && source->Clip() && source->IsPaused())
        source->UnPause();
}

void AudioManager::SetAudioPause(const EventInfo&)
{
    pausing = true;
    PauseBackgroundMusic();
}

void AudioManager::SetAudioPlay(const EventInfo&)
{
    // Cleared before the callback below, because PlayBackgroundMusic returns early while it is
    // set.
    pausing = false;
    engine::AudioSource* source = m_BackgroundAudioSource.Get();
    if (SettingModule::Instance().AudioMusicState && source && source->Clip())
        ResumeBackgroundMusic();
    // Calling an empty std::function throws, so the hook is tested first. It runs whatever the
    // music switch says.
    if (ResumeLevelMusic)
        ResumeLevelMusic();
}

} // namespace game
