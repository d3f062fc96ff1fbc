/*
 * Sorts an object's components by UI type once and hands out the stored lists until they no longer
 * hold. Of checks the entry and rescans when needed, while Changed only sets a flag that the next
 * Of acts on. A reference from Of therefore lasts until the first Of call after a Changed; a
 * rescan of the same object refills it in place.
 */
#include "engine/ui/UIComponentCache.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"

#include <unordered_map>

namespace engine {

namespace {
// One per engine, so each engine starts with an empty cache.
struct Store : EngineSubsystem {
    std::unordered_map<const Object*, UIComponentCache::Entry> entries;
    bool stale = false;
};

Store& TheStore() { return Engine::GetCached<Store>(); }

void Scan(const Object* object, UIComponentCache::Entry& e)
{
    e = {};
    e.componentCount = object->Components().size();
    e.life = object->Life();
    for (const auto& owned : object->Components()) {
        Component* c = owned.get();
        if (auto* canvas = dynamic_cast<Canvas*>(c))
            e.canvases.push_back(canvas);
        else if (auto* group = dynamic_cast<CanvasGroup*>(c))
            e.groups.push_back(group);
        else if (auto* mask = dynamic_cast<RectMask2D*>(c))
            e.masks.push_back(mask);
        // Separate tests from here on, since one component can be a graphic, a layout element and
        // a layout ignorer at once.
        if (auto* graphic = dynamic_cast<Graphic*>(c))
            e.graphics.push_back(graphic);
        if (auto* element = dynamic_cast<const ILayoutElement*>(c))
            e.layoutElements.emplace_back(c, element);
        if (auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c))
            e.layoutIgnorers.emplace_back(c, ignorer);
    }
}
} // namespace

const UIComponentCache::Entry& UIComponentCache::Of(const Object* object)
{
    Store& store = TheStore();
    if (store.stale) {
        store.entries.clear();
        store.stale = false;
    }
    auto [it, inserted] = store.entries.try_emplace(object);
    UIComponentCache::Entry& e = it->second;
    bool valid = !inserted && e.life == object->Life() && e.componentCount == object->Components().size();
    // Catches a layout component swapped for another, which the count misses: 3 components less
    // one plus one are still 3.
    for (size_t i = 0; valid && i < e.layoutElements.size(); ++i)
        valid = e.layoutElements[i].first.Get() != nullptr;
    for (size_t i = 0; valid && i < e.layoutIgnorers.size(); ++i)
        valid = e.layoutIgnorers[i].first.Get() != nullptr;
    if (!valid)
        Scan(object, e);
    return e;
}

void UIComponentCache::Changed()
{
    // Components destroyed after their engine (or outside any) have no cache to mark.
    if (Engine::Current())
        TheStore().stale = true;
}

} // namespace engine
