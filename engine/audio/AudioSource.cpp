/*
 * Plays one main clip plus any number of overlapping one-shots, keeping state and position here
 * and using back end voices only for rendering. The public calls change the state and bring the
 * voices in line, while Advance adds elapsed time and ends whatever has run out.
 * UpdateRegistration keeps the source registered with AudioSystem while anything is playing or
 * paused. A voice of 0 means nothing is rendering, yet positions still advance, so DropVoices and
 * RestoreVoices can move a source to another back end without losing its place.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource()
{
    // Looks the system up without creating it, so destroying a source never brings a subsystem to
    // life.
    if (AudioSystem* system = System(false)) {
        DropVoices(system->Backend());
        system->Unregister(this);
    }
}

AudioSystem* AudioSource::System(bool create) const
{
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    return create ? &engine->Subsystem<AudioSystem>() : engine->FindSubsystem<AudioSystem>();
}

uint64_t AudioSource::CurrentFrame()
{
    const Engine* engine = Engine::Current();
    // Outside a frame a start is stamped 0, so Advance counts its time from the next frame with
    // any other number.
    return engine && engine->InFrame() ? engine->FrameCount() : 0;
}

float AudioSource::EffectiveVolume(float scale) const
{
    if (m_Mute)
        return 0;
    const AudioSystem* system = System(false);
    // The product is clamped before the master volume applies: volume 0.5 with scale 3 is cut to
    // 1, and a master of 0.5 then gives 0.5.
    return std::clamp(m_Volume * scale, 0.0f, 1.0f) * (system ? system->MasterVolume() : 1.0f);
}

void AudioSource::SetClip(AudioClipPtr clip)
{
    // Setting the same clip again leaves playback alone; a different one stops and rewinds the
    // main clip, while one-shots play on.
    if (clip == m_Clip)
        return;
    if (m_State != State::Stopped) {
        StopVoice();
        m_State = State::Stopped;
    }
    m_Time = 0;
    m_Clip = std::move(clip);
    UpdateRegistration();
}

void AudioSource::SetLoop(bool loop)
{
    if (loop == m_Loop)
        return;
    m_Loop = loop;
    // The back end learns the new loop setting by starting again where the clip is.
    if (m_State != State::Stopped) {
        StopVoice();
        StartVoice(m_Time);
    }
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    RefreshVolumes();
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    RefreshVolumes();
}

void AudioSource::SetTime(float seconds)
{
    const double length = m_Clip ? m_Clip->Length() : 0.0;
    double time = std::max(0.0, static_cast<double>(seconds));
    // A time at or past the end goes back to the start instead of the end: 2.5 in a 2-second clip
    // gives 0. Without a clip the length is 0, so the result is 0 too.
    if (time >= length)
        time = 0;
    m_Time = time;
    if (m_State != State::Stopped) {
        StopVoice();
        StartVoice(m_Time);
    }
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '{}' is disabled and cannot play", GetObject()->Name());
        return;
    }
    if (!m_Clip)
        return;
    // Resuming through UnPause also releases paused one-shots.
    if (m_State == State::Paused) {
        UnPause();
        return;
    }
    // Only a playing clip rewinds. A stopped one starts at m_Time, so SetTime before Play chooses
    // the starting point.
    if (m_State == State::Playing)
        m_Time = 0;
    StopVoice();
    m_State = State::Playing;
    m_StartFrame = CurrentFrame();
    StartVoice(m_Time);
    UpdateRegistration();
}

void AudioSource::Pause()
{
    AudioSystem* system = System(false);
    if (m_State == State::Playing) {
        m_State = State::Paused;
        if (system && m_Voice)
            system->Backend().SetPaused(m_Voice, true);
    }
    // One-shots pause as a group, and only if there are some: pausing without them leaves the flag
    // clear, so a later PlayOneShot is heard while the main clip stays paused.
    if (!m_OneShots.empty() && !m_OneShotsPaused) {
        m_OneShotsPaused = true;
        for (const auto& shot : m_OneShots)
            if (system && shot.voice)
                system->Backend().SetPaused(shot.voice, true);
    }
}

void AudioSource::UnPause()
{
    AudioSystem* system = System(false);
    const uint64_t frame = CurrentFrame();
    if (m_State == State::Paused) {
        m_State = State::Playing;
        // A fresh start frame keeps Advance from adding the resuming frame's time.
        m_StartFrame = frame;
        if (system && m_Voice)
            system->Backend().SetPaused(m_Voice, false);
    }
    if (m_OneShotsPaused) {
        m_OneShotsPaused = false;
        for (auto& shot : m_OneShots) {
            shot.startFrame = frame;
            if (system && shot.voice)
                system->Backend().SetPaused(shot.voice, false);
        }
    }
}

void AudioSource::Stop()
{
    StopVoice();
    StopOneShots();
    m_State = State::Stopped;
    m_Time = 0;
    UpdateRegistration();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale)
{
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '{}' is disabled and cannot play", GetObject()->Name());
        return;
    }
    if (!clip)
        return;
    OneShot shot;
    shot.clip = std::move(clip);
    shot.volumeScale = std::max(0.0f, volumeScale);
    shot.startFrame = CurrentFrame();
    AudioBackend& backend = System(true)->Backend();
    shot.voice = backend.Start(shot.clip, 0, false, EffectiveVolume(shot.volumeScale));
    // A one-shot added to a paused group is held at its start until UnPause.
    if (m_OneShotsPaused && shot.voice)
        backend.SetPaused(shot.voice, true);
    // The shot is kept even when no voice could start; its time still runs in Advance, which
    // removes it at the clip's end.
    m_OneShots.push_back(std::move(shot));
    UpdateRegistration();
}

void AudioSource::OnEnable()
{
    if (m_PlayOnAwake && m_Clip)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StartVoice(double offset)
{
    AudioBackend& backend = System(true)->Backend();
    m_Voice = backend.Start(m_Clip, offset, m_Loop, EffectiveVolume());
    // SetLoop and SetTime restart the voice of a paused source as well, so the new voice has to be
    // paused again.
    if (m_State == State::Paused && m_Voice)
        backend.SetPaused(m_Voice, true);
}

void AudioSource::StopVoice()
{
    if (!m_Voice)
        return;
    if (AudioSystem* system = System(false))
        system->Backend().Stop(m_Voice);
    m_Voice = 0;
}

void AudioSource::StopOneShots()
{
    AudioSystem* system = System(false);
    for (const auto& shot : m_OneShots)
        if (system && shot.voice)
            system->Backend().Stop(shot.voice);
    m_OneShots.clear();
    // Cleared with the list, or the next one-shot after a Stop would start paused.
    m_OneShotsPaused = false;
}

void AudioSource::Advance(double seconds, uint64_t frame)
{
    // The frame in which the clip started or resumed adds no time, since `seconds` covers the
    // whole frame.
    if (m_State == State::Playing && m_StartFrame != frame && m_Clip) {
        m_Time += seconds;
        const double length = m_Clip->Length();
        if (m_Time >= length) {
            if (m_Loop) {
                // The overshoot carries over: 1.9 s plus 0.3 s in a 2-second clip gives 0.2 s. The
                // voice is left alone because the back end repeats the clip itself.
                m_Time = length > 0 ? std::fmod(m_Time, length) : 0.0;
            } else {
                StopVoice();
                m_State = State::Stopped;
                m_Time = 0;
            }
        }
    }
    if (!m_OneShotsPaused) {
        AudioSystem* system = System(false);
        std::erase_if(m_OneShots, [&](OneShot& shot) {
            if (shot.startFrame == frame)
                return false;
            shot.time += seconds;
            if (shot.time < shot.clip->Length())
                return false;
            if (system && shot.voice)
                system->Backend().Stop(shot.voice);
            return true;
        });
    }
    // A source that has just ended unregisters itself here, so a caller walking the registered
    // sources must allow for removal during Advance.
    UpdateRegistration();
}

// Only the voices go; state, positions and pause flags stay for RestoreVoices to start from.
void AudioSource::DropVoices(AudioBackend& backend)
{
    if (m_Voice)
        backend.Stop(m_Voice);
    m_Voice = 0;
    for (auto& shot : m_OneShots) {
        if (shot.voice)
            backend.Stop(shot.voice);
        shot.voice = 0;
    }
}

void AudioSource::RestoreVoices(AudioBackend& backend)
{
    if (m_State != State::Stopped && m_Clip) {
        m_Voice = backend.Start(m_Clip, m_Time, m_Loop, EffectiveVolume());
        if (m_State == State::Paused && m_Voice)
            backend.SetPaused(m_Voice, true);
    }
    for (auto& shot : m_OneShots) {
        shot.voice = backend.Start(shot.clip, shot.time, false, EffectiveVolume(shot.volumeScale));
        if (m_OneShotsPaused && shot.voice)
            backend.SetPaused(shot.voice, true);
    }
}

void AudioSource::RefreshVolumes()
{
    AudioSystem* system = System(false);
    if (!system)
        return;
    if (m_Voice)
        system->Backend().SetVolume(m_Voice, EffectiveVolume());
    for (const auto& shot : m_OneShots)
        if (shot.voice)
            system->Backend().SetVolume(shot.voice, EffectiveVolume(shot.volumeScale));
}

void AudioSource::UpdateRegistration()
{
    // Paused sound counts as needed too, so the source stays registered until it ends or is
    // stopped.
    const bool needed = m_State != State::Stopped || !m_OneShots.empty();
    if (needed == m_Registered)
        return;
    // The system is created only to register. If there is none, m_Registered keeps its value and
    // the next call tries again.
    AudioSystem* system = System(needed);
    if (!system)
        return;
    if (needed)
        system->Register(this);
    else
        system->Unregister(this);
    m_Registered = needed;
}

} // namespace engine
