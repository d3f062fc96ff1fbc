#pragma once

#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Component;
class Graphic;
class ILayoutElement;
class ILayoutIgnorer;
class Object;
class RectMask2D;

// The components of an object that the drawing, the raycasts and the layout walk over, found once per object and
// kept until a UI component is enabled, disabled or destroyed, the object's component count changes, or a layout
// component of another kind is gone, so a steady frame costs no type lookups. Entries include disabled components;
// users check IsActiveAndEnabled.
class UIComponentCache {
public:
    struct Entry {
        std::vector<Canvas*> canvases;
        std::vector<CanvasGroup*> groups;
        std::vector<RectMask2D*> masks;
        std::vector<Graphic*> graphics;
        // Layout elements may be the game's own components, which do not report their destruction.
        std::vector<std::pair<Ref<Component>, const ILayoutElement*>> layoutElements;
        std::vector<std::pair<Ref<Component>, const ILayoutIgnorer*>> layoutIgnorers;
        size_t componentCount = 0;
        std::shared_ptr<LifeToken> life; // of the object, so a new object at the same address is not taken for it
    };

    static const Entry& Of(const Object* object);
    // Called by the UI components when they are enabled, disabled or destroyed.
    static void Changed();
};

} // namespace engine
