/*
 * Checks how canvases scale to the screen, refit when it changes size and sort their graphics for
 * drawing. Layout tests set the screen size and read rects back. Drawing tests build a draw list
 * and read the order from the red channel of the vertices, four per image. Screen size and sorting
 * layers are set through static calls, not on a canvas, so a test that depends on them has to know
 * their values: the numbers here assume a screen of 1080 x 1920 unless a test sets another.
 */
#include "UITestScene.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIDrawing.h"

#include <cmath>

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

// A match of 0 scales by width alone, 1 by height alone, and values between blend the two.
struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float scale;
};

// Ratios are against 1080 x 1920. For the last case they are 1.4222 and 1.0667: the log blend
// gives about 1.2317, a plain average 1.2444, so the tolerance of 1e-4 tells the two apart.
const ScaleCase kScaleCases[] = {
    {"tall phone matched on width", 1080, 2400, 0, 1.0f},
    {"tablet matched on height", 1536, 2048, 1, 2048.0f / 1920.0f},
    {"reference screen matched on height", 1080, 1920, 1, 1.0f},
    {"reference screen matched on width", 1080, 1920, 0, 1.0f},
    {"half-size screen", 540, 960, 0.5f, 0.5f},
    // Log-space blend: 2 ^ lerp(log2(1536/1080), log2(2048/1920), 0.5).
    {"tablet halfway", 1536, 2048, 0.5f, std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))},
};

class CanvasTest : public uitest::UITest {};

TEST_F(CanvasTest, ScalerBlendsWidthAndHeightInLogSpace)
{
    for (const auto& c : kScaleCases) {
        SCOPED_TRACE(c.name);
        // Set before the canvas is made, so the scale can be checked without a step in between.
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("canvas", 0, c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        // The root canvas covers the screen: its rect is the screen size over the scale.
        const Vector2 size = RectOf(canvas)->Size();
        EXPECT_NEAR(size.x, c.width / c.scale, 1e-2f);
        EXPECT_NEAR(size.y, c.height / c.scale, 1e-2f);
        // Corners are in screen pixels, after scaling, whereas the size above is in canvas units:
        // corner 0 is at the left edge and corner 2 at the top.
        const auto corners = RectOf(canvas)->WorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
        engine::Object::DestroyImmediate(canvas->GetObject());
    }
}

TEST_F(CanvasTest, ScreenResizeRefitsTheRootCanvas)
{
    Canvas* canvas = MakeCanvas("canvas");
    auto* child = RectOf(MakeImage("top", canvas->GetObject(), {0, 0}, {100, 100}));
    child->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Measured from the top edge the child is anchored to: 1920 - 50 = 1870, and 2400 - 50 = 2350
    // once the screen has grown.
    child->SetAnchoredPosition({0, -50});
    EXPECT_NEAR(child->Position().y, 1870, 1e-3f);

    Screen::SetSize(1080, 2400);
    Step();
    EXPECT_NEAR(RectOf(canvas)->Size().y, 2400, 1e-3f);
    EXPECT_NEAR(child->Position().y, 2350, 1e-3f);
}

TEST_F(CanvasTest, DrawOrderFollowsLayerThenOrderAndNestedOverrides)
{
    engine::SortingLayers::SetLayers({"Default", "UI", "Dailog"});
    Canvas* dialog = MakeCanvas("dialog", 0);
    dialog->SetSortingLayerName("Dailog");
    Canvas* game = MakeCanvas("game", 5);
    Canvas* hud = MakeCanvas("hud", 9);

    // Graphics carry their canvas in their colour's red channel.
    auto image = [](Canvas* canvas, float red) {
        auto* i = MakeImage("img", canvas->GetObject(), {0, 0}, {10, 10});
        i->SetColor({red, 0, 0, 1});
        return i;
    };
    image(dialog, 0.9f);
    image(game, 0.1f);
    image(hud, 0.3f);
    // A tile of the game canvas lifted on its own canvas above the hud.
    auto* tile = image(game, 0.2f);
    auto* lifted = tile->GetObject()->AddComponent<Canvas>();
    lifted->SetOverrideSorting(true);
    lifted->SetSortingLayerName("UI");
    lifted->SetSortingOrder(10);
    image(game, 0.15f);

    engine::DrawList list;
    engine::UIDrawing::Build(list, 1080, 1920);
    std::vector<float> reds;
    // Reads one vertex per quad, in draw order. Rounding to hundredths lets the floats be compared
    // exactly with the literals.
    for (const auto& batch : list.batches)
        for (size_t i = 0; i < batch.vertices.size(); i += 4)
            reds.push_back(std::round(batch.vertices[i].color.r * 100) / 100);
    // The dialog has the lowest order but the last layer, and layer comes first.
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.15f, 0.3f, 0.2f, 0.9f}));
    // Untextured and unclipped: one batch for everything.
    EXPECT_EQ(list.batches.size(), 1u);

    // Without the override the tile returns to its sibling position, between 0.1 and 0.15.
    lifted->SetOverrideSorting(false);
    // Build has to replace what the list held, or the first batch would still show the old order.
    engine::UIDrawing::Build(list, 1080, 1920);
    reds.clear();
    for (size_t i = 0; i < list.batches[0].vertices.size(); i += 4)
        reds.push_back(std::round(list.batches[0].vertices[i].color.r * 100) / 100);
    EXPECT_EQ(reds, (std::vector<float>{0.1f, 0.2f, 0.15f, 0.3f, 0.9f}));
}

TEST_F(CanvasTest, OverlayCanvasesDrawAboveCameraCanvases)
{
    Canvas* camera = MakeCanvas("camera", 100);
    // The orders are set against the expected result, so only the render mode can put the overlay
    // on top.
    Canvas* overlay = MakeCanvas("overlay", -100);
    overlay->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    MakeImage("a", camera->GetObject(), {0, 0}, {10, 10})->SetColor({0.5f, 0, 0, 1});
    MakeImage("b", overlay->GetObject(), {0, 0}, {10, 10})->SetColor({0.25f, 0, 0, 1});
    engine::DrawList list;
    engine::UIDrawing::Build(list, 1080, 1920);
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.batches[0].vertices.size(), 8u);
    // Vertices 0 and 4 begin the first and the second quad of the shared batch.
    EXPECT_FLOAT_EQ(list.batches[0].vertices[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(list.batches[0].vertices[4].color.r, 0.25f);
}

TEST_F(CanvasTest, UnknownSortingLayerDrawsOnDefaultAndIsLoggedOnce)
{
    // Has to exist before the first lookup, the only one that logs.
    engine::LogCapture log;
    EXPECT_EQ(engine::SortingLayers::Order("Popups"), engine::SortingLayers::Order("Default"));
    engine::SortingLayers::Order("Popups");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Popups"));
}

} // namespace
