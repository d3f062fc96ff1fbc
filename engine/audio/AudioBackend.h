#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

// Identifies one sound being played by a back end; 0 is no voice.
using VoiceId = uint64_t;

// Where voices become sound. The audio system keeps the state of every source (position, pause, end) in game time
// and tells the back end only what to render; a back end never decides when a source stops. Main thread only; a
// back end may mix on a thread of its own.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` from `offset` seconds at `volume` (0..1, mute and master volume already applied). With `loop` the
    // voice plays to the end and then repeats the whole clip. Returns the voice, or 0 when nothing could start.
    virtual VoiceId Start(const AudioClipPtr& clip, double offset, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Holds or releases all output at once (listener pause, application in the background, time scale 0); each
    // voice keeps its own pause, and voices started while held start held.
    virtual void SetOutputPaused(bool paused) = 0;
    // Once per frame.
    virtual void Update() {}
};

} // namespace engine
