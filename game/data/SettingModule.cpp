/*
 * Loads the four switches from the store into public fields, after which each setter changes its
 * field and then writes the same value. Readers take the fields directly, so assigning a field
 * without its setter changes the switch in memory but not in the store. The music setter also
 * calls a hook from DataHooks.
 */
#include "game/data/SettingModule.h"

#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataHooks.h"

namespace game {

namespace {

// A switch is on exactly when its stored text is "1"; a missing key reads "1".
bool ReadSwitch(const char* key)
{
    // The exact text counts, so "0", "true" and an empty text all read as off.
    return StoredPrefsUtil::GetString(key, "1") == "1";
}

} // namespace

void SettingModule::OnInit()
{
    AudioEffectState = ReadSwitch(GameDefine::AudioEffectState);
    AudioMusicState = ReadSwitch(GameDefine::AudioMusicState);
    HightLightState = ReadSwitch(GameDefine::LightState);
    AutoFitState = ReadSwitch(GameDefine::AutoFitState);
}

void SettingModule::SetAudioEffectState(bool State)
{
    AudioEffectState = State;
    StoredPrefsUtil::SetBool(GameDefine::AudioEffectState, State);
}

void SettingModule::SetAudioMusicState(bool State)
{
    AudioMusicState = State;
    StoredPrefsUtil::SetBool(GameDefine::AudioMusicState, State);
    // Runs after the field and the store are updated, so a hook that reads AudioMusicState sees
    // the new value. Setting the same state twice calls the hook twice.
    if (State) {
        if (DataHooks::PlayBackgroundMusic)
            DataHooks::PlayBackgroundMusic();
    } else if (DataHooks::PauseBackgroundMusic) {
        DataHooks::PauseBackgroundMusic();
    }
}

void SettingModule::SetHighLightState(bool State)
{
    HightLightState = State;
    StoredPrefsUtil::SetBool(GameDefine::LightState, State);
}

void SettingModule::SetAutoFitState(bool State)
{
    AutoFitState = State;
    StoredPrefsUtil::SetBool(GameDefine::AutoFitState, State);
}

} // namespace game
