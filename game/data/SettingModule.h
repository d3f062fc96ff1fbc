#pragma once

#include "game/core/Singleton.h"

namespace game {

// The player's four on/off switches, held in memory and loaded from the stored preferences the first time the
// module is used. The audio front end, the board and the settings panels read the fields; the setters change a
// field and store it at once. Main thread only.
class SettingModule : public Singleton<SettingModule> {
public:
    SettingModule() = default;

    // Sound effects on.
    bool AudioEffectState = true;
    // Music on.
    bool AudioMusicState = true;
    // Covered tiles shaded; kept under "LightState".
    bool HightLightState = true;
    // The board refits to the screen.
    bool AutoFitState = true;

    void OnInit() override;

    void SetAudioEffectState(bool State);
    // Also resumes the remembered track (on) or pauses the music (off).
    void SetAudioMusicState(bool State);
    void SetHighLightState(bool State);
    void SetAutoFitState(bool State);
};

} // namespace game
