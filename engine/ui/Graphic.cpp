/*
 * Keeps a graphic's mesh and tint up to date. GetMesh rebuilds lazily from the colour and rect and
 * then runs the mesh modifiers, while Update moves the tint along a fade without touching the
 * mesh. Enabling, disabling and destroying a graphic each report a change to the UI component
 * cache.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponentCache.h"

namespace engine {

void Graphic::Awake() { GetObject()->UseTransform<RectTransform>(); }

Graphic::~Graphic() { UIComponentCache::Changed(); }

void Graphic::OnEnable()
{
    m_Dirty = true;
    UIComponentCache::Changed();
}

void Graphic::OnDisable() { UIComponentCache::Changed(); }

void Graphic::SetColor(Color color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    m_Dirty = true;
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetObject()); }

Canvas* Graphic::GetCanvas() const
{
    for (Object* o = GetObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
            return c;
    return nullptr;
}

const UIMesh& Graphic::GetMesh()
{
    const RectTransform* rect = GetRectTransform();
    const Rect current = rect ? rect->GetRect() : Rect{};
    // The rect is stored first because OnPopulateMesh reads it. The flag is cleared before
    // building, so a SetVerticesDirty call made during the build still causes another rebuild next
    // time.
    if (m_Dirty || !(current == m_MeshRect) || MeshOutdated()) {
        m_MeshRect = current;
        m_Dirty = false;
        m_Mesh.Clear();
        OnPopulateMesh(m_Mesh);
        for (const auto& c : GetObject()->Components()) {
            auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
            if (modifier && c->IsActiveAndEnabled())
                modifier->ModifyMesh(m_Mesh);
        }
    }
    return m_Mesh;
}

void Graphic::OnPopulateMesh(UIMesh& mesh)
{
    // Texture v runs downwards, so the top edge (YMax) gets v 0.
    const Rect r = m_MeshRect;
    const UIVertex quad[4] = {
        {{r.XMin(), r.YMin(), 0}, m_Color, {0, 1}},
        {{r.XMin(), r.YMax(), 0}, m_Color, {0, 0}},
        {{r.XMax(), r.YMax(), 0}, m_Color, {1, 0}},
        {{r.XMax(), r.YMin(), 0}, m_Color, {1, 1}},
    };
    mesh.AddQuad(quad);
}

bool Graphic::Raycast(Vector2 p) const
{
    const RectTransform* rect = GetRectTransform();
    if (!rect)
        return false;
    const Rect r = rect->GetRect();
    return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
}

void Graphic::SetTintColor(Color tint)
{
    // Stops a running fade, which would otherwise overwrite this tint at the next Update.
    m_Fade.active = false;
    m_Tint = tint;
}

// Starts from the current tint, so a fade that replaces another does not jump. Channels not chosen
// fade to their present value.
void Graphic::StartFade(Color target, float duration, bool ignoreTimeScale, bool rgb, bool alpha)
{
    Color to = m_Tint;
    if (rgb) {
        to.r = target.r;
        to.g = target.g;
        to.b = target.b;
    }
    if (alpha)
        to.a = target.a;
    // Applied at once, which also keeps a zero duration out of the division in Update.
    if (duration <= 0) {
        SetTintColor(to);
        return;
    }
    m_Fade = {m_Tint, to, duration, 0, ignoreTimeScale, true};
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    StartFade(target, duration, ignoreTimeScale, true, useAlpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    StartFade({0, 0, 0, alpha}, duration, ignoreTimeScale, false, true);
}

void Graphic::Update()
{
    if (!m_Fade.active)
        return;
    m_Fade.elapsed += m_Fade.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A fade of 0.5 s gives t 0.2 after 0.1 s; the clamp makes an overlong frame end exactly at t
    // 1.
    const float t = Clamp01(m_Fade.elapsed / m_Fade.duration);
    m_Tint = Color::Lerp(m_Fade.from, m_Fade.to, t);
    if (t >= 1)
        m_Fade.active = false;
}

} // namespace engine
