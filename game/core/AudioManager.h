#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

struct EventInfo;

// The persistent scene component that owns the game's audio sources: one looping music source and four effect
// sources used in turn, so a fifth effect cuts off the oldest of four. Clips come from the data store's sound
// cache by name. It keeps itself in `Instance` when created and survives scene changes. Its sources exist from
// creation, so a request made in the frame the manager appears is not lost. The game reaches it through
// AudioModule, which applies the player's switches. Main thread only.
class AudioManager : public engine::Component {
public:
    static constexpr int EffectSourceCount = 4;
    // Seconds of the music's fade-in.
    static constexpr float MusicFadeSeconds = 5.0f;

    // The live manager; nothing until one is created.
    static inline engine::Ref<AudioManager> Instance;
    // Called by SetAudioPlay so the level controller can start its own music again; the level controller fills it.
    static inline std::function<void()> ResumeLevelMusic;

    std::vector<engine::Ref<engine::AudioSource>> m_EffectAudioSourceList;
    engine::Ref<engine::AudioSource> m_BackgroundAudioSource;
    // Not read: the effect sources are always four.
    int MaxEffectAudioNum = EffectSourceCount;
    // The effect source used last.
    int m_CurrentIndex = 0;
    bool IsInit = false;
    // While set, no music or effect starts.
    bool pausing = false;

    // Makes the manager on a persistent object of its own, unless one is live; returns the live one.
    static AudioManager* Create();

    // Switches the music to a track; with `delay` it starts at the end of the frame and fades in from silence.
    void PlayBackgroundMusic(const std::string& AudioName, bool delay);
    void StopBackgroundMusic();
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    // Plays one effect on the next effect source.
    void PlayAudioEffect(const std::string& AudioName);
    void StopAudioEffect();
    void ResumeAudioEffect();
    bool isPause() const { return pausing; }

    // Event-bus listeners: hold every sound, and let it go again (the music resumes when music is on).
    void SetAudioPause(const EventInfo& info);
    void SetAudioPlay(const EventInfo& info);

    engine::AudioSource* BackgroundSource() const { return m_BackgroundAudioSource.Get(); }
    engine::AudioSource* EffectSource(int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::AudioClipPtr FindClip(const std::string& name);
    engine::Routine FadeInMusic(engine::AudioClipPtr clip);
    void StartMusic(const engine::AudioClipPtr& clip);
};

} // namespace game
