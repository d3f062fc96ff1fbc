/*
 * Mixes Voice records into one shared float buffer. Add computes a voice sample by sample as
 * waveform times envelope times gain and passes each value to Put, which sums it in, so
 * overlapping voices mix. The random generator runs on from voice to voice, so reordering the Add
 * calls changes the noise they draw. Normalise rescales what has been mixed so far and therefore
 * belongs after the last Add.
 */
#include "tools/artgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

} // namespace

// At least one sample is allocated even for zero seconds, so the modulo in Put never divides by
// zero.
Synth::Synth(float seconds, std::uint32_t seed, bool wrap)
    : m_Samples(static_cast<std::size_t>(std::max(1.f, seconds * SampleRate))), m_Rng(seed), m_Wrap(wrap)
{
}

void Synth::Put(long index, float value)
{
    const long n = static_cast<long>(m_Samples.size());
    if (m_Wrap) {
        // The % operator keeps the sign, hence the second step: with n = 100, index -3 gives -3,
        // then 97.
        index = ((index % n) + n) % n;
    } else if (index < 0 || index >= n) {
        return;
    }
    m_Samples[static_cast<std::size_t>(index)] += value;
}

void Synth::Add(const Voice& v)
{
    const long start = std::lround(v.Start * SampleRate);
    const long count = std::max(1L, std::lround(v.Length * SampleRate));
    const float fade = std::min(0.006f * SampleRate, count * 0.5f);
    // The clamps keep the logarithm finite. A glide from 220 to 440 Hz passes 311 Hz halfway,
    // equal ratios in equal times.
    const float glide = std::log(std::max(v.Freq1, 1.f) / std::max(v.Freq0, 1.f));

    // Plucked string: a noise burst circulating in a delay line as long as one period.
    std::vector<float> line;
    std::size_t linePos = 0;
    if (v.Kind == Wave::Pluck) {
        // The line length fixes the pitch, 100 samples for 441 Hz, so Freq1 has no effect on a
        // pluck.
        line.resize(std::max<std::size_t>(2, static_cast<std::size_t>(SampleRate / std::max(v.Freq0, 20.f))));
        for (float& s : line) {
            s = m_Rng.Range(-1.f, 1.f);
        }
    }
    float phase = 0.f, low = 0.f, vibrato = 0.f;
    for (long i = 0; i < count; ++i) {
        const float t = float(i) / SampleRate;
        const float progress = float(i) / count;
        const float freq = v.Freq0 * std::exp(glide * progress);
        phase += freq / SampleRate;
        phase -= std::floor(phase);
        float s = 0.f;
        switch (v.Kind) {
        case Wave::Sine:
            s = std::sin(kTwoPi * phase) + v.Tone * (0.35f * std::sin(2.f * kTwoPi * phase) + 0.15f * std::sin(3.f * kTwoPi * phase));
            break;
        case Wave::Triangle:
            s = 4.f * std::fabs(phase - 0.5f) - 1.f;
            break;
        case Wave::Square:
            s = (phase < 0.5f ? 1.f : -1.f) * 0.6f;
            break;
        case Wave::Bell: {
            // Uses unwrapped time because 2.76 and 5.4 are not whole multiples and would jump
            // wherever phase wraps.
            const float p = kTwoPi * freq * t;
            s = std::sin(p) + 0.5f * std::exp(-t * 6.f) * std::sin(2.76f * p) + 0.25f * std::exp(-t * 12.f) * std::sin(5.4f * p);
            break;
        }
        case Wave::Pluck: {
            const std::size_t next = (linePos + 1) % line.size();
            const float damp = 0.5f + 0.49f * v.Tone;
            const float out = line[linePos];
            // Each pass averages neighbouring samples and loses 0.4 percent; Tone 0 mixes them
            // evenly, Tone 1 keeps 99 percent of the old one.
            line[linePos] = (out * damp + line[next] * (1.f - damp)) * 0.996f;
            linePos = next;
            s = out;
            break;
        }
        case Wave::Flute: {
            vibrato += 5.2f / SampleRate;
            const float wobble = 1.f + 0.006f * std::sin(kTwoPi * vibrato) * std::min(t / 0.3f, 1.f);
            s = std::sin(kTwoPi * phase * wobble) + 0.12f * std::sin(2.f * kTwoPi * phase) + 0.04f * m_Rng.Range(-1.f, 1.f);
            break;
        }
        case Wave::Noise: {
            const float a = 1.f - std::exp(-kTwoPi * freq / SampleRate);
            low += a * (m_Rng.Range(-1.f, 1.f) - low);
            s = low * (1.f + v.Tone * 2.f);
            break;
        }
        }
        float env = v.Attack > 0.f ? std::min(t / v.Attack, 1.f) : 1.f;
        if (v.Decay > 0.f && t > v.Attack) {
            env *= std::exp(-(t - v.Attack) / v.Decay);
        }
        // Without an attack the voice would start at full level and click, so it gets the same
        // short ramp as the end.
        if (i < fade && v.Attack <= 0.f) {
            env *= i / fade;
        }
        if (count - i < fade) {
            env *= (count - i) / fade;
        }
        Put(start + i, s * env * v.Gain);
    }
}

void Synth::Normalise(float peak)
{
    float loudest = 0.f;
    for (float s : m_Samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0.f) {
        return;
    }
    const float k = peak / loudest;
    for (float& s : m_Samples) {
        s *= k;
    }
}

} // namespace artgen
