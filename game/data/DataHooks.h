#pragma once

#include <functional>
#include <string>

namespace game {

// Where the data store and the player modules reach parts of the game that are built on top of them: the
// analytics facade and the audio front end. The start-up code wires these once (RegisterGame points the music
// hooks at AudioModule); unset hooks do nothing, which is what the tests rely on. Main thread only.
struct DataHooks {
    // An analytics event with one value, which travels as the parameter "param" ("TaskComplete" with the task
    // type's member name).
    static inline std::function<void(const std::string& eventName, const std::string& param)> SendEvent;
    // Music switched on: play the remembered track again, without fade.
    static inline std::function<void()> PlayBackgroundMusic;
    // Music switched off: pause the track.
    static inline std::function<void()> PauseBackgroundMusic;

    // Clears every hook.
    static void Reset()
    {
        SendEvent = nullptr;
        PlayBackgroundMusic = nullptr;
        PauseBackgroundMusic = nullptr;
    }
};

} // namespace game
