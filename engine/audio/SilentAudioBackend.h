#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>

namespace engine {

// The default back end: plays nothing and records what it was asked to render, so headless runs and tests can
// read every live voice.
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        double offset = 0;
        bool loop = false;
        float volume = 1;
        bool paused = false;
    };

    VoiceId Start(const AudioClipPtr& clip, double offset, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetOutputPaused(bool paused) override { m_OutputPaused = paused; }

    const std::map<VoiceId, Voice>& Voices() const { return m_Voices; }
    // The voice, or nothing when it is not live.
    const Voice* Find(VoiceId voice) const;
    bool OutputPaused() const { return m_OutputPaused; }

private:
    std::map<VoiceId, Voice> m_Voices;
    VoiceId m_Next = 1;
    bool m_OutputPaused = false;
};

} // namespace engine
