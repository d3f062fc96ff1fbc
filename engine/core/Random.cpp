#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro128** state, seeded through splitmix64.
uint32_t g_State[4];
bool g_Seeded = false;

uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void EnsureSeeded()
{
    if (!g_Seeded)
        Random::Seed(0x5EED);
}
} // namespace

void Random::Seed(uint64_t seed)
{
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g_State[0] = static_cast<uint32_t>(a);
    g_State[1] = static_cast<uint32_t>(a >> 32);
    g_State[2] = static_cast<uint32_t>(b);
    g_State[3] = static_cast<uint32_t>(b >> 32);
    g_Seeded = true;
}

uint32_t Random::NextUInt()
{
    EnsureSeeded();
    uint32_t* s = g_State;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int a, int b)
{
    if (b <= a)
        return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(a + static_cast<int64_t>(pick));
}

float Random::Value()
{
    // 24 bits give every float in [0, 1] on a uniform grid; the top value maps to exactly 1.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b)
{
    if (b <= a)
        return a;
    return a + (b - a) * Value();
}

} // namespace engine
