// Cost per tile of building a board's object tree and tearing it down: a container with one child per tile, each
// tile with an image, a tile component, a face and a shadow image as children. Building also sorts the tiles into
// drawing order by moving each to the end of its siblings, as the board does; both include the frame that wakes
// or removes them. Target: under 0.5 us per tile each way at every size. BM_FrameWithBoard is that frame alone with
// the board standing, so what building and tearing down add to a frame is the difference.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;

// Tiles are made layer by layer, row by row, 20 x 20 to a layer, like a level file lists them.
class Tile : public Component {
public:
    int layer = 0;
    int diagonal = 0;
};

Object* BuildBoard(Object* canvas, int tiles)
{
    Object* board = CreateUIObject("CardGroup", canvas);
    struct Made {
        Object* tile;
        int layer, diagonal;
    };
    std::vector<Made> made;
    made.reserve(static_cast<size_t>(tiles));
    for (int i = 0; i < tiles; ++i) {
        Object* tile = CreateUIObject("Card", board);
        tile->SetSiblingIndex(i);
        const int x = i % 20, y = i / 20 % 20;
        RectTransform::Of(tile)->SetAnchoredPosition({x * 40.0f, y * 48.0f});
        RectTransform::Of(tile)->SetSizeDelta({40, 48});
        tile->AddComponent<Image>();
        auto* card = tile->AddComponent<Tile>();
        card->layer = i / 400;
        card->diagonal = x - y;
        for (const char* name : {"Face", "Shadow"}) {
            Object* child = CreateUIObject(name, tile);
            RectTransform::Of(child)->SetSizeDelta({18, 22});
            child->AddComponent<Image>();
        }
        made.push_back({tile, card->layer, card->diagonal});
    }
    // Drawing order: lower layers first, then along the diagonal; each tile is moved to the end in that order.
    std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.diagonal < b.diagonal;
    });
    for (const Made& m : made)
        m.tile->SetAsLastSibling();
    return board;
}

struct Scene {
    Scene()
    {
        Screen::SetSize(1080, 1920);
        canvas = CreateUIObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        engine.Step(1.0f / 60.0f);
    }
    Engine engine;
    Object* canvas = nullptr;
};

void PerTile(benchmark::State& state, int tiles)
{
    state.counters["per_tile"] = benchmark::Counter(static_cast<double>(state.iterations()) * tiles,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BuildBoard(benchmark::State& state)
{
    const int tiles = static_cast<int>(state.range(0));
    Scene scene;
    for (auto _ : state) {
        Object* board = BuildBoard(scene.canvas, tiles);
        scene.engine.Step(1.0f / 60.0f);
        state.PauseTiming();
        Object::Destroy(board);
        scene.engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    PerTile(state, tiles);
}
BENCHMARK(BM_BuildBoard)->Arg(144)->Arg(1300)->Arg(5458)->Unit(benchmark::kMicrosecond);

void BM_TearDownBoard(benchmark::State& state)
{
    const int tiles = static_cast<int>(state.range(0));
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        Object* board = BuildBoard(scene.canvas, tiles);
        scene.engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
        Object::Destroy(board);
        scene.engine.Step(1.0f / 60.0f);
    }
    PerTile(state, tiles);
}
BENCHMARK(BM_TearDownBoard)->Arg(144)->Arg(1300)->Arg(5458)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBoard(benchmark::State& state)
{
    const int tiles = static_cast<int>(state.range(0));
    Scene scene;
    BuildBoard(scene.canvas, tiles);
    scene.engine.Step(1.0f / 60.0f);
    for (auto _ : state)
        scene.engine.Step(1.0f / 60.0f);
    PerTile(state, tiles);
}
BENCHMARK(BM_FrameWithBoard)->Arg(144)->Arg(1300)->Arg(5458)->Unit(benchmark::kMicrosecond);

} // namespace
