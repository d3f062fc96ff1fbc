/*
 * Keeps a registry of raw pointers to layout controllers and runs the layout pass over them.
 * RebuildAll takes a snapshot of the enabled ones with their depths, sorts one copy deepest first
 * and another shallowest first, and then sweeps four times, finishing widths before it starts on
 * heights. Components must unregister before they are destroyed.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutInterfaces.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Component*>& Registry()
{
    static std::vector<Component*> controllers;
    return controllers;
}

struct Entry {
    Component* component;
    ILayoutController* controller;
    ILayoutElement* element;
    int depth;
    int order;
};
} // namespace

void LayoutRebuilder::Register(Component* controller)
{
    // Removing first keeps a single entry per component; registering again moves it to the end.
    Unregister(controller);
    Registry().push_back(controller);
}

void LayoutRebuilder::Unregister(Component* controller) { std::erase(Registry(), controller); }

void LayoutRebuilder::RebuildAll()
{
    std::vector<Entry> entries;
    int order = 0;
    for (Component* c : Registry()) {
        if (!c->IsActiveAndEnabled())
            continue;
        // Depth is the number of ancestors, so a root object has 0 and its grandchild 2.
        int depth = 0;
        for (Object* o = c->GetObject()->Parent(); o; o = o->Parent())
            ++depth;
        entries.push_back({c, dynamic_cast<ILayoutController*>(c), dynamic_cast<ILayoutElement*>(c), depth, order++});
    }
    if (entries.empty())
        return;

    auto bottomUp = entries;
    std::stable_sort(bottomUp.begin(), bottomUp.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    auto topDown = entries;
    // Parents first; on one object the controller of its own rect first.
    std::stable_sort(topDown.begin(), topDown.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        const bool selfA = a.controller && a.controller->ControlsOwnRect();
        const bool selfB = b.controller && b.controller->ControlsOwnRect();
        // Two entries of the same kind compare as equal, and the stable sort then keeps their
        // registration order.
        return selfA && !selfB;
    });

    // Each sweep asks for the enabled state again, since it may have changed after the snapshot
    // was taken.
    for (const Entry& e : bottomUp)
        if (e.element && e.component->IsActiveAndEnabled())
            e.element->CalculateLayoutInputHorizontal();
    for (const Entry& e : topDown)
        if (e.controller && e.component->IsActiveAndEnabled())
            e.controller->SetLayoutHorizontal();
    for (const Entry& e : bottomUp)
        if (e.element && e.component->IsActiveAndEnabled())
            e.element->CalculateLayoutInputVertical();
    for (const Entry& e : topDown)
        if (e.controller && e.component->IsActiveAndEnabled())
            e.controller->SetLayoutVertical();
}

} // namespace engine
