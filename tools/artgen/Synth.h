#pragma once

#include "tools/artgen/Rng.h"

#include <vector>

namespace artgen {

// Waveforms of the sound recipes.
enum class Wave {
    Sine,     // pure tone; Tone adds the second and third harmonics
    Triangle, // soft hollow tone
    Square,   // buzzy tone (used quietly)
    Bell,     // sine with inharmonic partials that fade faster than the fundamental
    Pluck,    // plucked string (Karplus-Strong); Tone is brightness
    Flute,    // sine with vibrato and a breath of noise
    Noise,    // white noise through a low-pass whose cutoff glides from Freq0 to Freq1 (Hz)
};

// One sound event: a waveform at a gliding pitch under an attack and exponential-decay envelope.
struct Voice {
    Wave Kind;
    float Start;   // seconds
    float Length;  // seconds; the voice fades out over its last few milliseconds
    float Freq0;   // Hz at the start
    float Freq1;   // Hz at the end (exponential glide)
    float Gain;
    float Attack;  // seconds
    float Decay;   // seconds of the exponential decay's time constant; 0 holds the level
    float Tone;    // waveform colour, 0..1
};

// Renders voices into sample buffers. With wrap on, what runs past the end continues at the start,
// so a music loop joins without a seam.
class Synth {
public:
    static constexpr int SampleRate = 44100;

    Synth(float seconds, std::uint32_t seed, bool wrap);

    void Add(const Voice& v);
    // Scales the buffer so that its loudest sample reaches `peak` (0..1).
    void Normalise(float peak);
    const std::vector<float>& Samples() const { return m_Samples; }

private:
    void Put(long index, float value);

    std::vector<float> m_Samples;
    Rng m_Rng;
    bool m_Wrap;
};

} // namespace artgen
