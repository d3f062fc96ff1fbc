#pragma once

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/GameLevel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Object;
}

namespace game {

// A developer tool that lives on a scene of its own: from its first frame it renders the layouts of the Relax
// levels from `index` up to id 1999 as small square pictures, one level every 0.3 s of game time, and writes each
// as "preview_<id + 1>.png" into the persistent data folder, the numbering the level grid reads from its preview
// bundle. Free tiles are drawn with PreviewTemplate and covered ones with PreviewCoverTemplate, under
// PreviewGroup, which the scene frames inside the captured square at the bottom-left of the screen. The board
// controller must be in the same scene: the tool tells free from covered tiles with its free rule.
class Capture : public engine::Component {
public:
    // Picture of a free tile and of a covered tile.
    engine::TemplateBuilder PreviewTemplate;
    engine::TemplateBuilder PreviewCoverTemplate;
    // Parent of the preview tiles.
    engine::Ref<engine::Object> PreviewGroup;
    // Next level id to render.
    int32_t index = 1000;
    // Side of the picture in pixels.
    int32_t size = 128;

    // Replaces the tiles under PreviewGroup with the layout's (covered or free pictures at the board's tile
    // places) and scales the group so the layout with the board's fit margins fills `size` along its longer side,
    // at most 0.8. The group's position is left as the scene set it.
    void CreatePreview(const GameLevel& gameLevel);
    // The captured square of the screen as it shows now, near-black pixels made transparent.
    std::shared_ptr<engine::Texture> TakePicture() const;
    // Every pixel whose red, green and blue are all below 0.15 becomes transparent black.
    static void ClearNearBlack(std::vector<uint8_t>& rgba);
    // The scale CreatePreview gives a layout whose tile centres span `width` x `height` (local units).
    static float FitScale(float width, float height, int size);

    // Whether the routine has not finished yet (it runs from the first frame on).
    bool IsRunning() const;
    // Whether the tool refused to start: a part of its scene is missing (logged), so it wrote nothing.
    bool Refused() const { return m_Refused; }
    // Level ids whose picture was written, skipped for want of a level file, or not written for a write failure.
    const std::vector<int>& Written() const { return m_Written; }
    const std::vector<int>& Skipped() const { return m_Skipped; }
    const std::vector<int>& Failed() const { return m_Failed; }

protected:
    void Start() override;

private:
    engine::Routine CaptureRoutine();
    // What is missing from the scene for the tool to run, or nothing.
    const char* MissingPart() const;

    engine::RoutineHandle m_Routine;
    bool m_Refused = false;
    std::vector<int> m_Written;
    std::vector<int> m_Skipped;
    std::vector<int> m_Failed;
};

} // namespace game
