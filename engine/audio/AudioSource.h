#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioSystem;

// Plays one clip on its object: the music track or one effect channel of the game's audio manager. Playback is
// counted in game time by the audio system: a clip that does not loop plays for its length and then stops by
// itself (the time scale at 0 holds it). Play() on a paused source carries on from where it paused; on a playing
// source it starts over. Disabling the source stops it; enabling it plays the clip when `PlayOnAwake` is set.
// Changing to another clip stops the current one. Main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return m_Clip; }
    void SetClip(AudioClipPtr clip);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop);
    // 0..1.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // Whether the clip is playing (false while paused, true while only the listener is paused).
    bool IsPlaying() const { return m_State == State::Playing; }
    bool IsPaused() const { return m_State == State::Paused; }
    // Playback position in seconds; 0 when stopped. Setting it moves a playing clip, or where the next Play starts.
    float Time() const { return static_cast<float>(m_Time); }
    void SetTime(float seconds);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays `clip` once over whatever this source plays, at `volumeScale` times its volume; Stop, Pause and
    // UnPause act on it too, but IsPlaying and Time speak of the main clip only.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);
    size_t OneShotCount() const { return m_OneShots.size(); }

    // The back-end voice of the main clip, 0 when none; for tests and diagnostics.
    VoiceId Voice() const { return m_Voice; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1;
        double time = 0;
        uint64_t startFrame = 0;
        VoiceId voice = 0;
    };

    AudioSystem* System(bool create) const;
    float EffectiveVolume(float scale = 1) const;
    void StartVoice(double offset);
    void StopVoice();
    void StopOneShots();
    // Called by the audio system each frame with the game seconds that passed.
    void Advance(double seconds, uint64_t frame);
    // The back end is being replaced: drop every voice, then start them again on the new one.
    void DropVoices(AudioBackend& backend);
    void RestoreVoices(AudioBackend& backend);
    void RefreshVolumes();
    void UpdateRegistration();
    static uint64_t CurrentFrame();

    AudioClipPtr m_Clip;
    bool m_Loop = false;
    float m_Volume = 1;
    bool m_Mute = false;
    bool m_PlayOnAwake = true;
    State m_State = State::Stopped;
    double m_Time = 0;
    uint64_t m_StartFrame = 0; // frame in which playback started; it does not advance in that frame
    VoiceId m_Voice = 0;
    std::vector<OneShot> m_OneShots;
    bool m_OneShotsPaused = false;
    bool m_Registered = false;
};

} // namespace engine
