#pragma once

#include <cstdint>

namespace engine {

// The shared random generator of the game. Deterministic for a given seed, so tests and replays can fix the
// sequence of draws; nothing else in the system draws random numbers. Main thread only.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform in [a, b], both ends included; a when b <= a.
    static float Range(float a, float b);
    // Uniform in [0, 1].
    static float Value();
    static uint32_t NextUInt();
};

} // namespace engine
