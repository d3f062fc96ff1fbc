/*
 * Keeps a list of enabled canvases for each engine, finds the parent, root and sorting canvas of a
 * nested one, and fits screen-space roots to the screen. Enabling adds a canvas to the list, while
 * disabling or destroying it takes it out; layout updates and ReferenceScale read that list
 * through EnabledCanvases. Placement stores the scale that ScaleFactor later returns, so that
 * value is as fresh as the last placement. ForceUpdateCanvases places the roots before it rebuilds
 * layouts, because layouts work from the sizes of the rects above them.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentCache.h"

#include <algorithm>

namespace engine {

// The enabled canvases of one engine, in the order they were enabled.
struct CanvasRegistry : EngineSubsystem {
    // Plain pointers that own nothing; each canvas takes itself out, in its destructor at the
    // latest.
    std::vector<Canvas*> canvases;
};

Canvas::~Canvas()
{
    Unregister();
    UIComponentCache::Changed();
}

void Canvas::Unregister()
{
    // The registry goes after every scene object of its engine, so it is still there.
    if (m_Registry)
        std::erase(m_Registry->canvases, this);
    // Cleared so that a second call, such as the destructor's after OnDisable, does nothing.
    m_Registry = nullptr;
}

void Canvas::Awake()
{
    GetObject()->UseTransform<RectTransform>();
    if (Engine* engine = Engine::Current())
        engine->Subsystem<EventSystem>();
}

void Canvas::OnEnable()
{
    // Leaves any earlier list first, so a canvas is never listed twice and enabling it again moves
    // it to the end.
    Unregister();
    m_Registry = &Engine::Get<CanvasRegistry>();
    m_Registry->canvases.push_back(this);
    UIComponentCache::Changed();
    if (IsRootCanvas())
        UpdateRootPlacement();
}

void Canvas::OnDisable()
{
    Unregister();
    UIComponentCache::Changed();
}

Canvas* Canvas::CreateScreenCanvas(std::string name, int sortingOrder, float match)
{
    Object* object = CreateUIObject(std::move(name));
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(match);
    object->AddComponent<GraphicRaycaster>();
    // The scaler is added and configured after the canvas, so the root has to be placed again for
    // its scale to count. This updates every enabled root, not just the new one.
    ForceUpdateCanvases();
    return canvas;
}

// Returns the live list, so enabling or disabling a canvas during a loop over it changes the list
// being walked. Without an engine it is a shared empty list.
const std::vector<Canvas*>& Canvas::EnabledCanvases()
{
    static const std::vector<Canvas*> none;
    Engine* engine = Engine::Current();
    return engine ? engine->Subsystem<CanvasRegistry>().canvases : none;
}

Canvas* Canvas::ParentCanvas() const
{
    // A disabled canvas above still counts: it hides this one rather than making it a root.
    for (Object* o = GetObject()->Parent(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>())
            return c;
    return nullptr;
}

Canvas* Canvas::RootCanvas() const
{
    const Canvas* c = this;
    while (Canvas* parent = c->ParentCanvas())
        c = parent;
    return const_cast<Canvas*>(c);
}

Canvas* Canvas::SortingRoot() const
{
    const Canvas* c = this;
    // Ends at a root at the latest, since a root is a sorting root itself, so ParentCanvas is not
    // null here. With A above B above C and no overrides, C yields A; if B overrides sorting, C
    // yields B.
    while (!c->IsSortingRoot())
        c = c->ParentCanvas();
    return const_cast<Canvas*>(c);
}

float Canvas::ScaleFactor() const
{
    const Canvas* root = RootCanvas();
    return root->m_ScaleFactor;
}

void Canvas::UpdateRootPlacement()
{
    RectTransform* rect = RectTransform::Of(GetObject());
    if (!rect)
        return;
    float scale = 1;
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        scale = scaler->CurrentScaleFactor();
    // Written as a negation so that NaN also becomes 1; the size below is divided by this value.
    if (!(scale > 0))
        scale = 1;
    m_ScaleFactor = m_RenderMode == RenderMode::WorldSpace ? 1.0f : scale;
    if (m_RenderMode == RenderMode::WorldSpace)
        return;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // For a 540 x 960 screen at scale 0.5, the rect becomes 1080 x 1920 units centred at (270,
    // 480), and the local scale of 0.5 brings it back to 540 x 960 pixels.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({width / scale, height / scale});
    rect->SetAnchoredPosition3D({width / 2, height / 2, 0});
    rect->SetLocalEulerAngles({0, 0, 0});
    rect->SetLocalScale({scale, scale, scale});
}

void Canvas::ForceUpdateCanvases()
{
    // A copy, so the loop stays valid if the registry's list changes during placement.
    const std::vector<Canvas*> canvases = EnabledCanvases();
    for (Canvas* canvas : canvases)
        if (canvas->IsRootCanvas())
            canvas->UpdateRootPlacement();
    LayoutRebuilder::RebuildAll();
}

float Canvas::ReferenceScale()
{
    for (Canvas* canvas : EnabledCanvases()) {
        if (!canvas->IsRootCanvas() || canvas->m_RenderMode == RenderMode::WorldSpace)
            continue;
        if (const CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
            return scaler->CurrentScaleFactor();
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Picks the axis on which the reference still fits: 1080 x 2400 (0.45, below 0.5625) follows
    // the width and gives 1, while 1536 x 2048 (0.75) follows the height and gives about 1.07.
    const float match = width / height < 1080.0f / 1920.0f ? 0.0f : 1.0f;
    return CanvasScaler::ScaleFor({width, height}, {1080, 1920}, match);
}

} // namespace engine
