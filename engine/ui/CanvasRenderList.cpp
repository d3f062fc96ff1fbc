/*
 * Turns the enabled canvases into sorted entries of graphics, and tests a point against such an
 * entry. Collect makes an entry for each visible sorting root; MakeEntry gathers what the canvas
 * inherits from above, and Visit walks down from it, adding graphics with their matrix, clip and
 * group state. Raycast reads the same items backwards, so what is drawn last is hit first.
 */
#include "engine/ui/CanvasRenderList.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UIComponentCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// No clip yet means the new rect is taken whole. Rects that don't overlap give a zero size, not a
// negative one: x ranges 0 to 10 and 20 to 30 give x 20, width 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b)
{
    if (!a)
        return b;
    const float x0 = std::max(a->XMin(), b.XMin()), y0 = std::max(a->YMin(), b.YMin());
    const float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// State and clip are passed by value, so what a branch adds doesn't reach its siblings; entry and
// depth are shared, so numbering runs on through the whole walk. Parents are added before their
// children and therefore draw beneath them.
void Visit(Object* object, const Matrix& parentWorld, CanvasGroup::State state, std::optional<Rect> clip,
           CanvasRenderEntry& entry, int& depth)
{
    if (!object->ActiveSelf())
        return;
    const UIComponentCache::Entry& ui = UIComponentCache::Of(object);
    for (Canvas* canvas : ui.canvases) {
        // The walk starts on this canvas's own object; without the skip, a canvas with override
        // sorting would return below and leave its entry empty.
        if (canvas == entry.canvas)
            continue;
        if (!canvas->Enabled())
            return; // a disabled canvas hides its subtree
        if (canvas->IsActiveAndEnabled() && canvas->OverrideSorting())
            return; // draws as its own entry
    }
    const Matrix world = parentWorld * object->GetTransform()->LocalMatrix();
    // Groups and masks are applied before the graphics are added, so they also affect graphics on
    // their own object.
    for (const CanvasGroup* group : ui.groups)
        if (group->IsActiveAndEnabled())
            state = group->Apply(state);
    for (const RectMask2D* mask : ui.masks)
        if (mask->IsActiveAndEnabled())
            clip = Intersect(clip, mask->WorldClipRect(world));
    for (Graphic* graphic : ui.graphics)
        if (graphic->IsActiveAndEnabled())
            entry.items.push_back({graphic, world, clip, state.alpha, state.blocksRaycasts, depth++});
    for (size_t i = 0; i < object->ChildCount(); ++i)
        Visit(object->Child(i), world, state, clip, entry, depth);
}

// Needed because nested sorting roots come from the list of enabled canvases, not from their
// parent's walk, so a disabled canvas above them would otherwise go unnoticed.
bool HiddenByDisabledCanvas(const Canvas* canvas)
{
    for (Object* o = canvas->GetObject()->Parent(); o; o = o->Parent())
        for (const Canvas* above : UIComponentCache::Of(o).canvases)
            if (!above->Enabled())
                return true;
    return false;
}

CanvasRenderEntry MakeEntry(Canvas* canvas)
{
    CanvasRenderEntry entry;
    entry.canvas = canvas;
    if (auto* raycaster = canvas->GetComponent<GraphicRaycaster>(); raycaster && raycaster->IsActiveAndEnabled())
        entry.raycaster = raycaster;
    // The mode comes from the root, so a nested canvas stays in its root's group, while sorting
    // layer and order are its own.
    entry.group = canvas->RootCanvas()->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    entry.sortingLayer = SortingLayers::Order(canvas->SortingLayerName());
    entry.sortingOrder = canvas->SortingOrder();
    Object* object = canvas->GetObject();
    Object* parent = object->Parent();
    // Matrix and group state stop at the parent because Visit applies the canvas object's own;
    // including them here would count them twice, turning an alpha of 0.5 into 0.25.
    const Matrix parentWorld = parent ? parent->GetTransform()->LocalToWorld() : Matrix::Identity();
    const CanvasGroup::State state = parent ? CanvasGroup::CombinedState(parent) : CanvasGroup::State{};
    int depth = 0;
    // Starts without a clip: groups above a nested sorting root carry over, masks above it don't.
    Visit(object, parentWorld, state, std::nullopt, entry, depth);
    return entry;
}

} // namespace

std::vector<CanvasRenderEntry> CanvasRenderList::Collect()
{
    std::vector<CanvasRenderEntry> entries;
    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->IsSortingRoot() || HiddenByDisabledCanvas(canvas))
            continue;
        entries.push_back(MakeEntry(canvas));
    }
    // The stable sort keeps canvases with equal keys in enabling order, so the one enabled later
    // draws on top.
    std::stable_sort(entries.begin(), entries.end(), [](const CanvasRenderEntry& a, const CanvasRenderEntry& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.sortingLayer != b.sortingLayer)
            return a.sortingLayer < b.sortingLayer;
        return a.sortingOrder < b.sortingOrder;
    });
    return entries;
}

std::optional<CanvasRenderEntry> CanvasRenderList::CollectCanvas(Canvas* canvas)
{
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsSortingRoot() || HiddenByDisabledCanvas(canvas))
        return std::nullopt;
    return MakeEntry(canvas);
}

void CanvasRenderList::Raycast(const CanvasRenderEntry& entry, Vector2 point, std::vector<RaycastResult>& out)
{
    for (auto it = entry.items.rbegin(); it != entry.items.rend(); ++it) {
        Graphic* graphic = it->graphic;
        if (!graphic->RaycastTarget() || !it->blocksRaycasts)
            continue;
        // The clip's edges count as inside.
        if (it->clip && !(point.x >= it->clip->XMin() && point.x <= it->clip->XMax() && point.y >= it->clip->YMin() &&
                          point.y <= it->clip->YMax()))
            continue;
        // The point is taken into the graphic's own space, where the graphic itself has the last
        // word on the hit.
        const std::optional<Vector2> local = RectTransformUtility::WorldToLocal(it->localToWorld, point);
        if (!local || !graphic->Raycast(*local))
            continue;
        RaycastResult hit;
        hit.gameObject = graphic->GetObject();
        hit.graphic = graphic;
        hit.module = entry.raycaster;
        hit.screenPosition = point;
        hit.localPosition = *local;
        hit.sortingLayer = entry.sortingLayer;
        hit.sortingOrder = entry.sortingOrder;
        hit.depth = it->depth;
        // Counts on from hits already in the list, so a caller can gather several entries into
        // one.
        hit.index = static_cast<int>(out.size());
        out.push_back(hit);
    }
}

} // namespace engine
