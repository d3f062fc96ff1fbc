/*
 * Renders level layouts one after another and saves each as a PNG. Start checks the scene and
 * launches the routine, which for each level draws the tiles with CreatePreview, waits, grabs the
 * screen with TakePicture and writes the file. `index` is the progress marker, and `size` ties the
 * steps together, as both the fit of the layout and the captured square use it. The outcome of
 * each level goes into one of three lists.
 */
#include "game/tools/Capture.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Presenter.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/board/LayoutIndex.h"
#include "game/core/ExtensionMethod.h"
#include "game/core/Util.h"
#include "game/data/CardConstant.h"
#include "game/data/DataManager.h"
#include "game/data/LevelConstant.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Pixels at or above this, in any of red, green and blue, are kept.
constexpr float kNearBlack = 0.15f;
constexpr float kMaxScale = 0.8f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kPauseSeconds = 0.2f;

} // namespace

void Capture::Start()
{
    if (const char* missing = MissingPart()) {
        engine::Log::Error("Capture: the scene has no {}; no previews are written", missing);
        m_Refused = true;
        return;
    }
    m_Routine = StartRoutine(CaptureRoutine());
}

bool Capture::IsRunning() const { return m_Routine.IsRunning(); }

// Names the first missing part as a string literal, so the pointer stays valid after the call. It
// is asked again before every level, because parts of the scene can go away during the waits.
const char* Capture::MissingPart() const
{
    if (!CardController::Instance)
        return "board controller (CardController)";
    if (!PreviewGroup)
        return "PreviewGroup";
    if (!PreviewTemplate)
        return "PreviewTemplate";
    if (!PreviewCoverTemplate)
        return "PreviewCoverTemplate";
    return nullptr;
}

engine::Routine Capture::CaptureRoutine()
{
    if (index < 0) {
        engine::Log::Warning("Capture: level ids start at 0, not {}; starting there", index);
        index = 0;
    }
    while (index < LevelConstant::RelaxLevelCount) {
        if (const char* missing = MissingPart()) {
            engine::Log::Error("Capture: the {} has gone; stopped before level {}", missing, index);
            co_return;
        }
        const std::optional<GameLevel> level = DataManager::GetLevel(index, GameMode::Relax);
        const int L = index;
        // Advanced before any outcome is known, so that a skipped or failed level can't hold up
        // the loop; L keeps the id for the lists and the file name.
        ++index;
        if (!level) {
            engine::Log::Warning("Capture: level {} has no level file; skipped", L);
            m_Skipped.push_back(L);
            continue;
        }
        CreatePreview(*level);
        // The capture reads the screen, so the new tiles need time to be drawn first; without the
        // wait the picture could still show the previous level.
        co_await engine::WaitForSeconds{kSettleSeconds};

        const std::shared_ptr<engine::Texture> picture = TakePicture();
        const std::string path = engine::Application::PersistentDataPath() + "/preview_" + std::to_string(L + 1) + ".png";
        // A missing picture never reaches SavePng, so a failed capture and a failed write end up
        // in the same list, and the run goes on with the next level.
        if (picture && engine::Presenter::SavePng(*picture, path))
            m_Written.push_back(L);
        else
            m_Failed.push_back(L);
        co_await engine::WaitForSeconds{kPauseSeconds};
    }
}

void Capture::CreatePreview(const GameLevel& gameLevel)
{
    engine::Object* group = PreviewGroup.Get();
    if (!group) {
        engine::Log::Error("Capture: no PreviewGroup to draw level {} into", gameLevel.id);
        return;
    }
    ExtensionMethod::ClearTransformChild(group->GetTransform());

    // One index for the whole layout: the board's free rule, without a scan of the list per tile.
    const LayoutIndex layout(gameLevel.cardList);
    // Starting at 0 keeps the group's origin inside the bounds: tiles from x 100 to 300 give a
    // width of 300, not 200. An empty layout gives 0 by 0.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const LayoutPosition& position : gameLevel.cardList) {
        const bool covered = layout.IsCovered(position, gameLevel.groupCount);
        const engine::TemplateBuilder& builder = covered ? PreviewCoverTemplate : PreviewTemplate;
        if (!builder)
            continue;
        engine::Object* tile = engine::Resources::Instantiate(builder, group);
        if (!tile)
            continue;
        const engine::Vector3 at = CardGroup::CardLocalPosition(position[0], position[1], LayerOf(position));
        if (engine::RectTransform* rect = engine::RectTransform::Of(tile))
            rect->SetAnchoredPosition({at.x, at.y});
        else
            tile->GetTransform()->SetLocalPosition(at);
        // Read back from the tile, so the bounds are in local units whichever of the two ways
        // placed it.
        const engine::Vector3 local = tile->GetTransform()->LocalPosition();
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);
        minY = std::min(minY, local.y);
        maxY = std::max(maxY, local.y);
    }
    const float scale = FitScale(maxX - minX, maxY - minY, size);
    group->GetTransform()->SetLocalScale({scale, scale, scale});
}

// The larger side decides, margins included. With size 128, h 400 and w 200 the scale is 128 / 400
// = 0.32; with both at 100 it would be 1.28 and is cut to 0.8. The margins also keep w above zero
// for a single tile.
float Capture::FitScale(float width, float height, int size)
{
    const float h = height + CardConstant::CardPivotInsetBottom + CardConstant::CardPivotInsetTop;
    const float w = width + CardConstant::CardPivotInsetLeft + CardConstant::CardPivotInsetRight;
    const float scale = h / w > 1 ? static_cast<float>(size) / h : static_cast<float>(size) / w;
    return std::min(scale, kMaxScale);
}

std::shared_ptr<engine::Texture> Capture::TakePicture() const
{
    const float side = static_cast<float>(size);
    const std::shared_ptr<engine::Texture> captured = Util::GetCaptureTexture({0, 0, side, side});
    if (!captured)
        return nullptr;
    // The picture has no smaller levels of detail, so its one level is all there is to clear.
    std::vector<uint8_t> rgba = captured->Pixels();
    // Works on a copy of the pixels, so the captured texture keeps its own.
    ClearNearBlack(rgba);
    return std::make_shared<engine::Texture>(captured->Width(), captured->Height(), std::move(rgba));
}

void Capture::ClearNearBlack(std::vector<uint8_t>& rgba)
{
    // The limit is 38.25, so a channel value of 38 counts as dark and 39 does not: (38, 38, 39) is
    // kept.
    constexpr float limit = kNearBlack * 255.0f;
    // Steps by whole RGBA pixels; the test on i + 3 covers an empty buffer and leaves an
    // incomplete last pixel alone.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] < limit && rgba[i + 1] < limit && rgba[i + 2] < limit)
            rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
}

} // namespace game
