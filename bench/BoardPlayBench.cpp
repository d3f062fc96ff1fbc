// Playing a board through its own model: each pair removed the way a match removes it (out of the container, the
// tiles it was blocking refreshed, into the undo list), then the end test; on the 144-tile classic turtle and the
// 1,300-tile pyramid, pairs taken in the reverse order of the deal so that the board always clears. The frame
// benchmark steps a dealt 144-tile board in a canvas (tile templates, generated theme) and builds its draw list.
#include "tests/support/DealLayouts.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/DrawList.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawing.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/core/GameSetup.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/templates/BoardTemplates.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using game::CardController;
using game::GameLevel;

const GameLevel& Layout(int64_t size)
{
    static const GameLevel turtle = dealbench::ClassicTurtle();
    static const GameLevel large = dealbench::Layout1300();
    return size == 144 ? turtle : large;
}

// A dealt board whose entry has ended, and the pairs of its deal.
struct Board {
    CardController* controller = nullptr;
    std::vector<CardController::CardPair> order; // reverse dealing order
};

Board Deal(CardController* controller, const GameLevel& level, uint64_t seed)
{
    engine::Random::Seed(seed);
    std::vector<game::CardDealer::Pair> pairs;
    const int n = static_cast<int>(level.cardList.size());
    const std::optional<std::vector<int>> faces = CardController::GroupValues(CardController::ResolveLevel(n),
        level.cardList, level.groupCount, CardController::PassSize(n, true), &pairs);
    if (!faces) {
        std::fprintf(stderr, "layout of %d tiles did not deal\n", n);
        std::abort();
    }
    controller->ResetLevel();
    controller->CurGameLevel = level;
    controller->CreateLevel(std::nullopt, *faces, std::vector<game::LayoutPosition>{});
    game::CardGroup* group = controller->cardGroup.Get();
    engine::Tweens::Kill(group->GetObject(), true);
    Board board{controller, {}};
    const auto& tiles = group->GetCardList();
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        board.order.emplace_back(tiles[static_cast<size_t>(it->A)].Get(), tiles[static_cast<size_t>(it->B)].Get());
    return board;
}

void BM_PlayThrough(benchmark::State& state)
{
    engine::Engine engine;
    CardController* controller = engine::Object::Create("Board")->AddComponent<CardController>();
    const GameLevel& level = Layout(state.range(0));
    uint64_t seed = 1;
    int64_t pairs = 0;
    for (auto _ : state) {
        const Board board = Deal(controller, level, seed++);
        const auto start = std::chrono::steady_clock::now();
        for (const CardController::CardPair& pair : board.order) {
            controller->FindCard(pair.first);
            controller->FindCard(pair.second);
            if (controller->CheckGameOver() != controller->cardGroup->isClear()) {
                std::fprintf(stderr, "a dead end in the reverse deal\n");
                std::abort();
            }
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pairs += static_cast<int64_t>(board.order.size());
        engine.Step(1 / 60.0f); // the removed tiles' objects go
    }
    state.SetItemsProcessed(pairs);
    state.counters["us_per_pair"] = benchmark::Counter(static_cast<double>(pairs) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayThrough)->Arg(144)->Arg(1300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of a dealt 144-tile board at rest: the engine's step (updates, tweens, layout) and its draw list.
void BM_DealtBoardFrame(benchmark::State& state)
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    engine::Screen::SetSize(540, 960);
    {
        engine::Engine engine;
        game::RegisterGame();
        auto* data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        game::PlayerDataModule::Instance().SetCurrentStyle(1);
        data->LoadTheme();
        if (!data->CurrentTheme)
            state.SkipWithError("no generated tile theme: build the assets first");
        engine::Object* canvas = engine::CreateUIObject("GameCanvas");
        canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->AddComponent<engine::CanvasScaler>();
        engine::Object* boardObject = engine::CreateUIObject("Board", canvas);
        auto* controller = boardObject->AddComponent<CardController>();
        controller->CardTemplate = *engine::Resources::LoadTemplate(game::BoardTemplates::CardTemplate);
        controller->CardGroupTemplate = *engine::Resources::LoadTemplate(game::BoardTemplates::CardGroupTemplate);
        engine::Random::Seed(3);
        controller->OnLoad(dealbench::ClassicTurtle(), game::GameMode::Relax);
        for (int i = 0; i < 150; ++i) // the entry ends, the face-down tiles and the effect settle
            engine.Step(1 / 60.0f);
        engine::DrawList list;
        for (auto _ : state) {
            engine.Step(1 / 60.0f);
            engine::UIDrawing::Build(list, 540, 960);
            benchmark::DoNotOptimize(list.batches.data());
        }
        state.counters["batches"] = static_cast<double>(list.batches.size());
    }
    engine::Screen::SetSize(1080, 1920);
    engine::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_DealtBoardFrame)->Unit(benchmark::kMicrosecond);

} // namespace
