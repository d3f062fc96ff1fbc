// Dealing a level: the 144-tile turtle as the outside pass-deal reference lists it (run that one beside this program
// in the same session), and 520- and 1,300-tile pyramids.
//
// BM_LevelStartDeal, BM_ShuffleDeal and BM_ReviveDeal deal through the calls the game makes on a live board: the
// level start's GroupValues(ResolveLevel(n), ...) and the re-deal of the live tiles that a shuffle and a revive
// make, under an engine, so the layout's blocking relation is learned once and reused. BM_FreshDealerDeal is the
// same deal with no engine, learning the relation on every call, and BM_ReferenceDeal the literal rule
// (ReferenceDealer.h), checked against the game's faces on every iteration.
#include "tests/support/DealLayouts.h"
#include "tests/support/ReferenceDealer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/board/CardController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using game::CardController;
using game::GameLevel;
using game::LayoutPosition;

const GameLevel& Layout(int64_t size)
{
    static const GameLevel turtle = dealbench::ListedTurtle();
    static const GameLevel medium = dealbench::Layout520();
    static const GameLevel large = dealbench::Layout1300();
    const GameLevel& level = size == 144 ? turtle : size == 520 ? medium : large;
    if (static_cast<int64_t>(level.cardList.size()) != size) {
        std::fprintf(stderr, "layout has %zu tiles, expected %lld\n", level.cardList.size(),
            static_cast<long long>(size));
        std::abort();
    }
    return level;
}

// A board under a running engine, holding `level` as the game's level controller leaves it after a level start.
struct LiveBoard {
    explicit LiveBoard(const GameLevel& level)
    {
        board = engine::Object::Create("Board")->AddComponent<CardController>();
        board->CurGameLevel = level;
    }
    engine::Engine engine;
    CardController* board = nullptr;
};

void BM_LevelStartDeal(benchmark::State& state)
{
    const GameLevel& level = Layout(state.range(0));
    const int n = static_cast<int>(level.cardList.size());
    LiveBoard live(level);
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed++);
        auto faces = live.board->GroupValues(CardController::ResolveLevel(n), level.cardList, level.groupCount);
        if (!faces)
            state.SkipWithError("layout did not deal");
        benchmark::DoNotOptimize(faces);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Re-deals the live tiles left after the last `removedPairs` pairs of a level start's deal have been matched (the
// top of the board goes first), their faces in list order, as a shuffle or a revive hands them over.
void ReDeal(benchmark::State& state, int removedPairs)
{
    const GameLevel& level = Layout(state.range(0));
    const int n = static_cast<int>(level.cardList.size());
    LiveBoard live(level);
    engine::Random::Seed(7);
    std::vector<game::CardDealer::Pair> pairs;
    const auto dealt = CardController::GroupValues(
        CardController::ResolveLevel(n), level.cardList, level.groupCount, CardController::PassSize(n, true), &pairs);
    if (!dealt || removedPairs > static_cast<int>(pairs.size())) {
        state.SkipWithError("layout did not deal");
        return;
    }
    std::vector<bool> removed(level.cardList.size());
    for (int i = 0; i < removedPairs; ++i) {
        removed[pairs[pairs.size() - 1 - i].A] = true;
        removed[pairs[pairs.size() - 1 - i].B] = true;
    }
    std::vector<LayoutPosition> positions;
    std::vector<int> faces;
    for (size_t i = 0; i < level.cardList.size(); ++i) {
        if (!removed[i]) {
            positions.push_back(level.cardList[i]);
            faces.push_back((*dealt)[i]);
        }
    }
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed++);
        std::vector<LayoutPosition> kept = positions;
        bool row = false;
        auto redealt = live.board->RedealValues(faces, kept, row);
        if (row)
            state.SkipWithError("re-deal fell back to a row");
        benchmark::DoNotOptimize(redealt);
    }
    state.counters["tiles"] = static_cast<double>(positions.size());
}

// A shuffle right after the level start: every tile still in play.
void BM_ShuffleDeal(benchmark::State& state)
{
    ReDeal(state, 0);
}

// A revive some way into the level: 22 pairs gone, 100 tiles left.
void BM_ReviveDeal(benchmark::State& state)
{
    ReDeal(state, 22);
}

void BM_FreshDealerDeal(benchmark::State& state)
{
    const GameLevel& level = Layout(state.range(0));
    const int n = static_cast<int>(level.cardList.size());
    const int passSize = CardController::PassSize(n, true);
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed++);
        auto faces = CardController::GroupValues(
            CardController::ResolveLevel(n), level.cardList, level.groupCount, passSize);
        if (!faces)
            state.SkipWithError("layout did not deal");
        benchmark::DoNotOptimize(faces);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReferenceDeal(benchmark::State& state)
{
    const GameLevel& level = Layout(state.range(0));
    const int n = static_cast<int>(level.cardList.size());
    const int passSize = CardController::PassSize(n, true);
    engine::Random::Seed(7);
    const std::vector<int> queue = CardController::ResolveLevel(n);
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Random::Seed(seed);
        auto faces = reference::GroupValues(queue, level.cardList, level.groupCount, passSize);
        state.PauseTiming();
        engine::Random::Seed(seed++);
        const auto fast = CardController::GroupValues(queue, level.cardList, level.groupCount, passSize);
        if (!faces || faces != fast)
            state.SkipWithError("reference and dealer disagree");
        state.ResumeTiming();
        benchmark::DoNotOptimize(faces);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LevelStartDeal)->Arg(144)->Arg(520)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShuffleDeal)->Arg(144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReviveDeal)->Arg(144)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshDealerDeal)->Arg(144)->Arg(520)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceDeal)->Arg(144)->Arg(520)->Arg(1300)->Unit(benchmark::kMicrosecond);

} // namespace
