/*
 * Keeps the list of active sources and the one back end, and drives both from the render phase:
 * the output pause is brought up to date, the sources advance by the engine's delta time, then the
 * back end updates. Replacing the back end goes through one function, which drops the voices on
 * the old one and restores them on the new one, so the list itself survives the switch.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : m_Backend(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem()
{
    // Sources are normally gone before the services; any left over lose their voices with the back end.
    for (AudioSource* source : m_Active) {
        source->DropVoices(*m_Backend);
        source->m_Registered = false;
    }
    m_Active.clear();
}

bool AudioSystem::UseMixer()
{
    if (m_UsesMixer)
        return true;
    // Opened before anything is replaced, so a failure leaves the current back end and its voices
    // untouched.
    auto mixer = MixerAudioBackend::Open();
    if (!mixer)
        return false;
    ReplaceBackend(std::move(mixer), true);
    return true;
}

void AudioSystem::UseSilent()
{
    // m_UsesMixer is also false for a back end given to SetBackend, so the type has to be checked
    // too.
    if (!m_UsesMixer && dynamic_cast<SilentAudioBackend*>(m_Backend.get()))
        return;
    ReplaceBackend(std::make_unique<SilentAudioBackend>(), false);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend)
{
    if (!backend)
        backend = std::make_unique<SilentAudioBackend>();
    ReplaceBackend(std::move(backend), false);
}

void AudioSystem::ReplaceBackend(std::unique_ptr<AudioBackend> backend, bool mixer)
{
    for (AudioSource* source : m_Active)
        source->DropVoices(*m_Backend);
    // The old back end goes first: the mixer is one device per process.
    m_Backend.reset();
    m_Backend = std::move(backend);
    m_UsesMixer = mixer;
    // Passed on before the voices are restored, so that they start under the current pause state.
    m_Backend->SetOutputPaused(m_OutputPaused);
    for (AudioSource* source : m_Active)
        source->RestoreVoices(*m_Backend);
}

void AudioSystem::SetMasterVolume(float volume)
{
    m_MasterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : m_Active)
        source->RefreshVolumes();
}

void AudioSystem::SetPaused(bool paused)
{
    m_Paused = paused;
    RefreshOutputPause();
}

void AudioSystem::OnApplicationPause(bool paused)
{
    m_ApplicationPaused = paused;
    RefreshOutputPause();
}

void AudioSystem::RefreshOutputPause()
{
    const Engine* engine = Engine::Current();
    // Any one reason holds the output: SetPaused(false) while the time scale is 0 leaves it held.
    const bool held = m_Paused || m_ApplicationPaused || (engine && engine->TimeScale() == 0);
    if (held == m_OutputPaused)
        return;
    m_OutputPaused = held;
    m_Backend->SetOutputPaused(held);
}

void AudioSystem::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Render)
        return;
    // Picks up a time scale that changed since the last frame.
    RefreshOutputPause();
    const Engine* engine = Engine::Current();
    if (!m_Paused && engine && !m_Active.empty()) {
        const double seconds = engine->DeltaTime();
        const uint64_t frame = engine->FrameCount();
        // A source that ends leaves the list while it is walked.
        const auto active = m_Active;
        for (AudioSource* source : active)
            source->Advance(seconds, frame);
    }
    m_Backend->Update();
}

void AudioSystem::Register(AudioSource* source)
{
    if (std::find(m_Active.begin(), m_Active.end(), source) == m_Active.end())
        m_Active.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(m_Active, source); }

} // namespace engine
