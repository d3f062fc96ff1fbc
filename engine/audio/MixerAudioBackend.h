#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// The window build's back end on SDL_mixer: one mixer channel per voice (more are allocated when all are busy),
// each clip converted once to the device's format and kept while the clip lives. Mixing runs on SDL's audio
// thread; every call here is made on the main thread.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the default device at 44100 Hz, 16-bit stereo; nothing and a log line when it cannot.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Start(const AudioClipPtr& clip, double offset, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetOutputPaused(bool paused) override;
    void Update() override;

    // The mixer channel of a live voice, or -1 (also for a voice of an empty clip, which has nothing to play).
    int ChannelOf(VoiceId voice) const;
    size_t LiveVoices() const { return m_Voices.size(); }
    size_t ConvertedClips() const { return m_Converted.size(); }

private:
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        uint64_t clipId = 0;
        Mix_Chunk* tail = nullptr; // the rest of the clip after a start offset; the voice's own
        bool loopAfterTail = false;
        bool paused = false;
        int volume = 128;
    };

    MixerAudioBackend(int frequency, uint16_t format, int channels);
    Converted* Convert(const AudioClipPtr& clip);
    int FreeChannel();
    void Release(Voice& voice);
    void ApplyPause(const Voice& voice);

    int m_Frequency;
    uint16_t m_Format;
    int m_DeviceChannels;
    int m_FrameBytes;
    std::vector<bool> m_ChannelBusy;
    std::unordered_map<uint64_t, Converted> m_Converted;
    std::unordered_map<VoiceId, Voice> m_Voices;
    VoiceId m_Next = 1;
    bool m_OutputPaused = false;
};

} // namespace engine
