#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Object;
class Graphic;
class GraphicRaycaster;

// One hit of a raycast: the graphic's object, the graphic, the raycaster of its canvas, and where it sorts.
struct RaycastResult {
    Ref<Object> gameObject;
    Ref<Graphic> graphic;
    Ref<GraphicRaycaster> module;
    Vector2 screenPosition;  // screen pixels, origin bottom-left, y up
    Vector2 localPosition;   // in the graphic's local units
    int sortingLayer = 0;    // place in the sorting layer table
    int sortingOrder = 0;
    int depth = 0;           // drawing index inside its canvas
    int index = 0;           // place in the list of hits, topmost first

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

// What every UI event carries: whether a handler has used it.
struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

enum class PointerButton { Left, Right, Middle };

// The state of the pointer that the event system hands to pointer handlers. Positions are screen pixels with the
// origin at the bottom-left corner and y up (the UI's convention; PointerInput takes y down and converts).
struct PointerEventData : BaseEventData {
    Vector2 position;
    Vector2 delta;          // since the previous pointer event
    Vector2 pressPosition;
    PointerButton button = PointerButton::Left;
    Ref<Object> pointerEnter;    // the object under the pointer that got the last enter
    Ref<Object> pointerPress;    // the object that took the press (down handler, else click handler)
    Ref<Object> rawPointerPress; // the object hit by the press
    Ref<Object> lastPress;
    Ref<Object> pointerDrag;     // the drag handler of the press, once found
    std::vector<Ref<Object>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0; // real time of the last click, seconds

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

} // namespace engine
