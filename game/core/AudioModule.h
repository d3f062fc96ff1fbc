#pragma once

#include "game/core/Singleton.h"

#include <string>

namespace game {

// The game's sound front end: every screen, widget and the board ask it for effects and music by name. It honours
// the player's sound and music switches, remembers the current music track, and forwards to the audio manager
// (the scene component that owns the sources). Requests made before the audio manager exists are dropped, except
// that a music name is remembered. Main thread only.
class AudioModule : public Singleton<AudioModule> {
public:
    AudioModule() = default;

    // Plays one effect ("click", "dialog_show", ...) when the effects switch is on.
    void PlayAudioEffect(const std::string& AudioName);
    // Switches the music to a track with a 5 s fade-in; asking for the current track again does nothing.
    void PlayBackgroundMusic(const std::string& AudioName);
    // Plays the remembered track again, without fade.
    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    void PauseBackgroundMusic();
    void StopAudioEffect();

    // The remembered track; empty until one is asked for.
    const std::string& CurrentBackgroundName() const { return m_CurSelectBackgroundName; }

    // Points the data store's music hooks (the settings module's music switch) at this module. The start-up code
    // calls it once.
    static void ConnectDataHooks();

private:
    std::string m_CurSelectBackgroundName;
};

} // namespace game
