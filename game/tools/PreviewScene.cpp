/*
 * Builds in code the objects that the picture tool works with. PreviewScene::Build makes a canvas,
 * a square frame of the picture's size, an empty group inside it, a board controller and the
 * Capture component, then fills that component's fields. The two tile pictures are handed over as
 * builder functions, which both lay a face plate over a full-size side plate.
 */
#include "game/tools/PreviewScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CardConstant.h"
#include "game/templates/TemplateParts.h"

namespace game {

namespace {

constexpr float kWidth = CardConstant::CardWidth;
constexpr float kHeight = CardConstant::CardHeight;
// The top face, as on the board's tiles.
constexpr float kFaceWidth = CardConstant::CardFaceWidth;
constexpr float kFaceHeight = CardConstant::CardFaceHeight;

engine::Image* Plate(const char* name, engine::Object* parent, engine::Vector2 size, engine::Vector2 at,
    engine::Color color)
{
    engine::Image* image = TemplateParts::Piece(name, parent, at, size)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    image->SetColor(color);
    return image;
}

// Both colours stay well above near-black, which the tool clears to transparent.
engine::Object* BuildTile(const char* name, engine::Color side, engine::Color face)
{
    engine::Engine::BuildScope scope;
    engine::Object* root = engine::CreateUIObject(name);
    engine::RectTransform::Of(root)->SetSizeDelta({kWidth, kHeight});
    Plate("Side", root, {kWidth, kHeight}, {0, 0}, side);
    // The shift from the centre brings the face flush with the top-left corner. For a tile 100
    // wide with a face of 90 it would be -5, so the face spans -50 to 40 and 10 units of side show
    // at the right.
    Plate("Face", root, {kFaceWidth, kFaceHeight}, {(kFaceWidth - kWidth) / 2, (kHeight - kFaceHeight) / 2}, face);
    return root;
}

} // namespace

engine::Object* BuildPreviewTemplate()
{
    return BuildTile("PreviewTile", {0.74f, 0.56f, 0.32f, 1}, {0.98f, 0.95f, 0.86f, 1});
}

engine::Object* BuildPreviewCoverTemplate()
{
    return BuildTile("PreviewCoverTile", {0.34f, 0.36f, 0.35f, 1}, {0.56f, 0.59f, 0.57f, 1});
}

PreviewScene PreviewScene::Build(int size, int index)
{
    PreviewScene scene;
    engine::Object* root = engine::CreateUIObject("PreviewCanvas");
    // No canvas scaler: one unit is one screen pixel, so `size` units fill the captured square.
    root->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    scene.Root = root;

    const float side = static_cast<float>(size);
    engine::Object* frame = engine::CreateUIObject("Frame", root);
    engine::RectTransform* frameRect = engine::RectTransform::Of(frame);
    // Anchors and pivot at 0 tie the frame's bottom-left corner to the canvas's.
    frameRect->SetAnchors({0, 0}, {0, 0});
    frameRect->SetPivot({0, 0});
    frameRect->SetSizeDelta({side, side});
    frameRect->SetAnchoredPosition({0, 0});

    engine::Object* group = engine::CreateUIObject("PreviewGroup", frame);
    // Without a size the group is a single point, so different anchors on its children all mean
    // that point.
    engine::RectTransform::Of(group)->SetSizeDelta({0, 0});

    scene.Board = engine::Object::Create("Board", root)->AddComponent<CardController>();

    Capture* tool = engine::Object::Create("Capture", root)->AddComponent<Capture>();
    // The fields are set before the tool's first frame, when it starts.
    tool->PreviewTemplate = BuildPreviewTemplate;
    tool->PreviewCoverTemplate = BuildPreviewCoverTemplate;
    tool->PreviewGroup = group;
    tool->index = index;
    tool->size = size;
    scene.Tool = tool;
    return scene;
}

} // namespace game
