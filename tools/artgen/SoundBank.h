#pragma once

#include "tools/artgen/Synth.h"

#include <cstdint>
#include <vector>

namespace artgen {

struct Recording;

// The game's sounds: short effects made of a few voices each, and gentle music loops composed from a
// seed over a pentatonic scale. Both are tables; every sound is written as Sounds/<name>.wav.
class SoundBank {
public:
    struct Effect {
        const char* Name;
        float Seconds;
        float Peak;
        std::vector<Voice> Voices;
    };

    enum class Percussion { None, Shaker, Woodblock };

    struct Music {
        const char* Name;
        int Bpm;
        int Bars;               // of four beats; the loop is exactly this long
        int RootNote;           // MIDI note of the scale's root
        std::vector<int> Scale; // semitones above the root, one octave
        std::vector<int> Chords; // root of each bar's pad, semitones above the root, cycled
        Wave Lead;
        Percussion Beat;
        std::uint32_t Seed;
        float Peak;
    };

    static const std::vector<Effect>& Effects();
    static const std::vector<Music>& Tracks();

    static std::vector<float> Render(const Effect& effect);
    static std::vector<float> Compose(const Music& music);

    // Every effect, then every music loop, as Sounds/<name>.
    std::vector<Recording> RenderAll() const;
};

} // namespace artgen
