/*
 * Keeps a record for each started voice until Stop erases it; a voice does not end by itself here,
 * and its offset stays as given to Start.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

VoiceId SilentAudioBackend::Start(const AudioClipPtr& clip, double offset, bool loop, float volume)
{
    if (!clip)
        return 0;
    const VoiceId id = m_Next++;
    m_Voices[id] = {clip->Name(), offset, loop, volume, false};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { m_Voices.erase(voice); }

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused)
{
    // Looked up with find, because operator[] would create a voice for an unknown id.
    if (auto it = m_Voices.find(voice); it != m_Voices.end())
        it->second.paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (auto it = m_Voices.find(voice); it != m_Voices.end())
        it->second.volume = volume;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const
{
    auto it = m_Voices.find(voice);
    return it == m_Voices.end() ? nullptr : &it->second;
}

} // namespace engine
