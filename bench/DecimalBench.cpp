// Decimal against double on the work board dealing does: comparing and adding positions in half-tile units.
#include "engine/json/Decimal.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using engine::Decimal;

// Pairing index i with (i * 7 + 3) % kCount relies on this being a power of two: 7 shares no
// factor with 1024, so each position is the partner exactly once. No position meets itself either,
// since that needs 6i + 3 to be a multiple of 1024 and 6i + 3 is odd.
constexpr size_t kCount = 1024;

// Half-tile positions -25.5 .. 25.5 at scale 1, or at mixed scales 0 and 1 as level files hold them.
std::vector<Decimal> Positions(bool mixedScales)
{
    std::vector<Decimal> positions;
    for (size_t i = 0; i < kCount; ++i) {
        // i % 103 runs 0 to 102, so halves runs -51 to 51, and the sequence starts again at i =
        // 103.
        const int64_t halves = static_cast<int64_t>(i % 103) - 51;
        // An odd count needs the decimal digit: 51 halves become 255 at scale 1, which is 25.5. In
        // mixed mode an even count such as 4 becomes a plain 2 at scale 0. Comparing the remainder
        // with 0 also works below zero, where -51 % 2 is -1.
        positions.push_back(mixedScales && halves % 2 == 0 ? Decimal(halves / 2) : Decimal::FromScaled(halves * 5, 1));
    }
    return positions;
}

// Halves are exact in binary floating point, so the double runs work on the same values as the
// Decimal runs.
std::vector<double> DoublePositions()
{
    std::vector<double> positions;
    for (const Decimal& d : Positions(false))
        positions.push_back(d.ToDouble());
    return positions;
}

template <class T>
void CountEqualPairs(benchmark::State& state, const std::vector<T>& positions)
{
    for (auto _ : state) {
        size_t equal = 0;
        for (size_t i = 0; i < kCount; ++i)
            equal += positions[i] == positions[(i * 7 + 3) % kCount];
        benchmark::DoNotOptimize(equal);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

template <class T>
void SumPairs(benchmark::State& state, const std::vector<T>& positions)
{
    // Allocated before the timed loop, so only the additions and stores are measured.
    std::vector<T> sums(kCount);
    for (auto _ : state) {
        for (size_t i = 0; i < kCount; ++i)
            sums[i] = positions[i] + positions[(i * 7 + 3) % kCount];
        benchmark::DoNotOptimize(sums.data());
        // Together with the escaped data pointer this forces the stores into sums to happen in
        // each iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_DecimalEqualSameScale(benchmark::State& state)
{
    CountEqualPairs(state, Positions(false));
}

void BM_DecimalEqualMixedScale(benchmark::State& state)
{
    // With mixed scales a pair can differ in scale: index 0 is -25.5 at scale 1 and its partner,
    // index 3, is -24 at scale 0.
    CountEqualPairs(state, Positions(true));
}

void BM_DoubleEqual(benchmark::State& state)
{
    CountEqualPairs(state, DoublePositions());
}

void BM_DecimalAddSameScale(benchmark::State& state)
{
    SumPairs(state, Positions(false));
}

void BM_DecimalAddMixedScale(benchmark::State& state)
{
    SumPairs(state, Positions(true));
}

void BM_DoubleAdd(benchmark::State& state)
{
    SumPairs(state, DoublePositions());
}

void BM_DecimalHash(benchmark::State& state)
{
    const std::vector<Decimal> positions = Positions(true);
    for (auto _ : state) {
        // The XOR makes the result depend on every hash, so none of the calls can be dropped.
        size_t h = 0;
        for (const Decimal& d : positions)
            h ^= std::hash<Decimal>()(d);
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

} // namespace

BENCHMARK(BM_DecimalEqualSameScale);
BENCHMARK(BM_DecimalEqualMixedScale);
BENCHMARK(BM_DoubleEqual);
BENCHMARK(BM_DecimalAddSameScale);
BENCHMARK(BM_DecimalAddMixedScale);
BENCHMARK(BM_DoubleAdd);
BENCHMARK(BM_DecimalHash);
