#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

// The engine's audio service: advances every playing source by the frame's game time (in the render phase, so a
// sound started during a frame counts from the next one), and owns the back end that renders the voices. The
// silent back end is the default (headless runs and tests); the window presenter calls UseMixer(). Also the
// listener: master volume and a global pause. Reach it with Engine::Get<AudioSystem>(). Main thread only.
class AudioSystem : public EngineSubsystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // Switches to the SDL_mixer back end; false, with a log line, when the device cannot open (sound stays as it
    // was). Sources that are playing carry on from where they are.
    bool UseMixer();
    bool UsesMixer() const { return m_UsesMixer; }
    // Back to the silent back end.
    void UseSilent();
    // Any back end (a test's recorder); nothing is taken as the silent one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *m_Backend; }

    // 0..1, multiplies every source's volume.
    float MasterVolume() const { return m_MasterVolume; }
    void SetMasterVolume(float volume);
    // While paused no source advances or sounds; sources keep reporting that they play.
    bool Paused() const { return m_Paused; }
    void SetPaused(bool paused);

    // Sources that are playing, paused or sounding one-shots.
    size_t ActiveSources() const { return m_Active.size(); }

    void OnPhase(FramePhase phase) override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ReplaceBackend(std::unique_ptr<AudioBackend> backend, bool mixer);
    void RefreshOutputPause();

    std::unique_ptr<AudioBackend> m_Backend;
    bool m_UsesMixer = false;
    std::vector<AudioSource*> m_Active;
    float m_MasterVolume = 1;
    bool m_Paused = false;
    bool m_ApplicationPaused = false;
    bool m_OutputPaused = false;
};

} // namespace engine
