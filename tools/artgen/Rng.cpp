/*
 * Produces repeatable random numbers in two ways. Rng is a sequence: each draw advances its state,
 * so adding or removing a draw changes the values that follow. The noise functions keep no state;
 * they hash lattice coordinates with a seed and interpolate, so a point has the same value in
 * whatever order points are visited.
 */
#include "tools/artgen/Rng.h"

#include <cmath>

namespace artgen {

namespace {

// The casts to unsigned make negative coordinates valid and let the multiplications wrap around in
// a defined way.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return (Hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a crease.
float Smooth(float t)
{
    return t * t * (3.f - 2.f * t);
}

} // namespace

std::uint64_t Rng::Next()
{
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform()
{
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // not reached.
    return (Next() >> 40) / float(1u << 24);
}

float Rng::Range(float lo, float hi)
{
    return lo + (hi - lo) * Uniform();
}

int Rng::Int(int lo, int hi)
{
    // An empty or single-value range returns lo without advancing the state.
    if (hi <= lo) {
        return lo;
    }
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

float ValueNoise2(float x, float y, std::uint32_t seed)
{
    // floor, unlike a plain cast, rounds negatives down: x = -0.25 lies in cell -1 at fraction
    // 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ValueNoise1(float x, std::uint32_t seed)
{
    return ValueNoise2(x, 0.5f, seed);
}

float FractalNoise2(float x, float y, int octaves, std::uint32_t seed)
{
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise2(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.f;
        y *= 2.f;
    }
    // Dividing by the summed amplitudes restores the range: three octaves give 1 + 0.5 + 0.25 =
    // 1.75. At least one octave is needed, or norm stays 0.
    return sum / norm;
}

} // namespace artgen
