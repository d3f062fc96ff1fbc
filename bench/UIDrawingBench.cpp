// Cost of turning a screenful of UI into draw batches: 100 list rows of a background, three icons and a label.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawing.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// Builds the rows under one canvas and keeps no pointers to them. Both benchmarks construct their
// Engine first, so the objects are created while it exists.
void BuildRows(int rows)
{
    Object* root = CreateUIObject("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    for (int i = 0; i < rows; ++i) {
        Object* row = CreateUIObject("Row", root);
        // Rows are 18 high at a pitch of 19, which leaves a gap of 1. Row 0 sits at 900 and row 99
        // at 900 - 1881 = -981.
        RectTransform::Of(row)->SetAnchoredPosition({0, 900.0f - i * 19.0f});
        RectTransform::Of(row)->SetSizeDelta({1000, 18});
        row->AddComponent<Image>()->SetColor({0.2f, 0.3f, 0.4f, 1});
        for (int k = 0; k < 3; ++k) {
            Object* icon = CreateUIObject("Icon", row);
            // The three icons sit at -400, -360 and -320, each 16 wide, so they do not overlap.
            RectTransform::Of(icon)->SetAnchoredPosition({-400.0f + k * 40, 0});
            RectTransform::Of(icon)->SetSizeDelta({16, 16});
            icon->AddComponent<Image>();
        }
        Object* label = CreateUIObject("Label", row);
        RectTransform::Of(label)->SetSizeDelta({600, 18});
        auto* text = label->AddComponent<Text>();
        text->SetFontSize(14);
        text->SetText("Level " + std::to_string(i + 1));
    }
}

void BM_BuildDrawList(benchmark::State& state)
{
    // The same size is passed to UIDrawing::Build below, so change the two together.
    Screen::SetSize(540, 960);
    Engine engine;
    BuildRows(100);
    DrawList list;
    // One frame runs before timing, so the components have started and the loop measures Build
    // alone.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) {
        UIDrawing::Build(list, 540, 960);
        benchmark::DoNotOptimize(list.batches.data());
    }
}
BENCHMARK(BM_BuildDrawList);

// Times the whole engine step over the same rows, where BM_BuildDrawList times only the building
// of the list.
void BM_FrameWithUI(benchmark::State& state)
{
    Screen::SetSize(540, 960);
    Engine engine;
    BuildRows(100);
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithUI);

} // namespace
