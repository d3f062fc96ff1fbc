// Dealing a level: the board's dealer against the literal rule (ReferenceDealer.h) on a 144-tile classic turtle and
// 520- and 1,300-tile pyramids. Both get the same face queue and the same random sequence per iteration, and must
// give the same faces.
#include "tests/support/DealLayouts.h"
#include "tests/support/ReferenceDealer.h"
#include "engine/core/Random.h"
#include "game/board/CardController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using game::CardController;
using game::GameLevel;

const GameLevel& Layout(int64_t size)
{
    static const GameLevel turtle = dealbench::ClassicTurtle();
    static const GameLevel medium = dealbench::Layout520();
    static const GameLevel large = dealbench::Layout1300();
    return size == 144 ? turtle : size == 520 ? medium : large;
}

struct Inputs {
    const GameLevel& level;
    std::vector<int> queue;
    int passSize;
};

Inputs Prepare(int64_t size)
{
    const GameLevel& level = Layout(size);
    const int n = static_cast<int>(level.cardList.size());
    if (n != size) {
        std::fprintf(stderr, "layout has %d tiles, expected %lld\n", n, static_cast<long long>(size));
        std::abort();
    }
    engine::Random::Seed(7);
    return {level, CardController::ResolveLevel(n), CardController::PassSize(n, true)};
}

void BM_Deal(benchmark::State& state)
{
    const Inputs in = Prepare(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed++);
        auto faces = CardController::GroupValues(in.queue, in.level.cardList, in.level.groupCount, in.passSize);
        if (!faces)
            state.SkipWithError("layout did not deal");
        benchmark::DoNotOptimize(faces);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceDeal(benchmark::State& state)
{
    const Inputs in = Prepare(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed);
        auto faces = reference::GroupValues(in.queue, in.level.cardList, in.level.groupCount, in.passSize);
        state.PauseTiming();
        engine::Random::Seed(seed++);
        const auto fast = CardController::GroupValues(in.queue, in.level.cardList, in.level.groupCount, in.passSize);
        if (!faces || faces != fast)
            state.SkipWithError("reference and dealer disagree");
        state.ResumeTiming();
        benchmark::DoNotOptimize(faces);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Deal)->Arg(144)->Arg(520)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceDeal)->Arg(144)->Arg(520)->Arg(1300)->Unit(benchmark::kMicrosecond);

} // namespace
