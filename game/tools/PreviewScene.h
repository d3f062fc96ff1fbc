#pragma once

#include "engine/core/Ref.h"
#include "game/board/CardController.h"
#include "game/tools/Capture.h"

namespace engine {
class Object;
}

namespace game {

// The level preview tool's scene: a canvas at one screen pixel per unit over the black screen, a square frame of
// `size` pixels at the screen's bottom-left corner with PreviewGroup at its centre, the board controller whose free
// rule the tool uses, and the Capture component with the two tile pictures, starting at level `index`. Make it
// in a running engine; the tool starts on the next frame.
struct PreviewScene {
    engine::Ref<engine::Object> Root;
    engine::Ref<Capture> Tool;
    engine::Ref<CardController> Board;

    static PreviewScene Build(int size, int index);
};

// A free tile: its face light, its thickness along the right and bottom edges warm.
engine::Object* BuildPreviewTemplate();
// A covered tile: the same shape in grays, so the free tiles stand out.
engine::Object* BuildPreviewCoverTemplate();

} // namespace game
