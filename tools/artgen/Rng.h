#pragma once

#include <cstdint>

namespace artgen {

// The generator's only source of randomness: a fixed-seed SplitMix64, so every run writes the same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_State(seed) {}

    std::uint64_t Next();
    // Uniform in [0, 1).
    float Uniform();
    float Range(float lo, float hi);
    // Uniform integer in [lo, hi].
    int Int(int lo, int hi);

private:
    std::uint64_t m_State;
};

// Smooth deterministic noise in about [0, 1], for clouds, hills and paper grain.
float ValueNoise2(float x, float y, std::uint32_t seed);
float ValueNoise1(float x, std::uint32_t seed);
// Sum of octaves of ValueNoise2, normalised to about [0, 1].
float FractalNoise2(float x, float y, int octaves, std::uint32_t seed);

} // namespace artgen
