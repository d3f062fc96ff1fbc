/*
 * Derives each object's rect and local position from its anchors, pivot, offsets and parent rect,
 * on demand. Setters store the inputs and raise one global version; GetRect recomputes when its
 * cached version differs, and LocalPosition reads through the same cache. Because the version is
 * shared, a change to one transform makes every cached rect stale, so children follow a parent
 * without being told.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"

namespace engine {

namespace {
// Starts at 1 so a fresh cache (version 0) is never taken as valid.
uint64_t g_LayoutVersion = 1;

float Component2(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetComponent2(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
} // namespace

RectTransform::RectTransform(Object* owner) : Transform(owner) {}

RectTransform* RectTransform::Of(const Object* object)
{
    return object ? dynamic_cast<RectTransform*>(object->GetTransform()) : nullptr;
}

uint64_t RectTransform::LayoutVersion() { return g_LayoutVersion; }

void RectTransform::Changed() { ++g_LayoutVersion; }

void RectTransform::SetAnchorMin(Vector2 value)
{
    // An equal value must not raise the version, or code that sets the same layout each frame
    // would force every rect to be recomputed.
    if (value == m_AnchorMin)
        return;
    m_AnchorMin = value;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    if (value == m_AnchorMax)
        return;
    m_AnchorMax = value;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 value)
{
    if (value == m_Pivot)
        return;
    m_Pivot = value;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    if (value == m_AnchoredPosition)
        return;
    m_AnchoredPosition = value;
    Changed();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value)
{
    SetAnchoredPosition(value.XY());
    // z does not affect the rect, but it is part of the cached local position, so a change still
    // has to raise the version.
    if (value.z != m_Z) {
        m_Z = value.z;
        Changed();
    }
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    if (value == m_SizeDelta)
        return;
    m_SizeDelta = value;
    Changed();
}

Vector2 RectTransform::OffsetMin() const
{
    // With pivot 0.5, position 10 and size delta 100 this gives 10 - 50 = -40, and OffsetMax gives
    // 60.
    return {m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x, m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y};
}

Vector2 RectTransform::OffsetMax() const
{
    return {m_AnchoredPosition.x + m_SizeDelta.x * (1 - m_Pivot.x),
            m_AnchoredPosition.y + m_SizeDelta.y * (1 - m_Pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    // Taken before any setter runs, since OffsetMin reads the size and position changed below.
    // Shrinking the size by the change and moving the position by (1 - pivot) of it keeps
    // OffsetMax fixed: with pivot 0.5, position 10 and size 100, a new minimum of -20 gives size
    // 80 and position 20, and the maximum stays 60.
    const Vector2 change = value - OffsetMin();
    SetSizeDelta(m_SizeDelta - change);
    SetAnchoredPosition(m_AnchoredPosition + Vector2{change.x * (1 - m_Pivot.x), change.y * (1 - m_Pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    // The mirror case: the size grows by the change and the position moves by the pivot's share of
    // it, so OffsetMin stays put.
    const Vector2 change = value - OffsetMax();
    SetSizeDelta(m_SizeDelta + change);
    SetAnchoredPosition(m_AnchoredPosition + Vector2{change.x * m_Pivot.x, change.y * m_Pivot.y});
}

RectTransform* RectTransform::ParentRect() const
{
    Object* parent = m_Object ? m_Object->Parent() : nullptr;
    return parent ? dynamic_cast<RectTransform*>(parent->GetTransform()) : nullptr;
}

Rect RectTransform::ParentRectValue() const
{
    const RectTransform* parent = ParentRect();
    return parent ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const
{
    // The pivot picks a point between the two anchors. For a parent with x -100 and width 200,
    // anchors 0 and 1 and pivot 0.25 give -100 + 200 * 0.25 = -50.
    const Vector2 at{m_AnchorMin.x + (m_AnchorMax.x - m_AnchorMin.x) * m_Pivot.x,
                     m_AnchorMin.y + (m_AnchorMax.y - m_AnchorMin.y) * m_Pivot.y};
    return {parent.x + parent.width * at.x, parent.y + parent.height * at.y};
}

Rect RectTransform::GetRect() const
{
    if (m_CacheVersion != g_LayoutVersion) {
        // Asks the parent for its rect, which refreshes stale ancestors first, up to one without a
        // rect transform.
        const Rect parent = ParentRectValue();
        // The size delta is added to the span between the anchors, so it may be negative: a parent
        // width of 400, anchors 0.25 and 0.75 and a delta of -20 give 180.
        const Vector2 size{parent.width * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x,
                           parent.height * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y};
        m_CachedRect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
        const Vector2 reference = AnchorReference(parent);
        m_CachedLocalPosition = {reference.x + m_AnchoredPosition.x, reference.y + m_AnchoredPosition.y, m_Z};
        m_CacheVersion = g_LayoutVersion;
    }
    return m_CachedRect;
}

Vector3 RectTransform::LocalPosition() const
{
    // Called for its side effect of refreshing the cached position.
    GetRect();
    return m_CachedLocalPosition;
}

void RectTransform::SetLocalPosition(Vector3 p)
{
    // Inverts the sum in GetRect, so the given position is stored relative to the anchors and
    // shifts when the parent's size moves the anchor reference.
    const Vector2 reference = AnchorReference(ParentRectValue());
    SetAnchoredPosition({p.x - reference.x, p.y - reference.y});
    if (p.z != m_Z) {
        m_Z = p.z;
        Changed();
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int a = static_cast<int>(axis);
    const Rect parent = ParentRectValue();
    const float parentSize = a == 0 ? parent.width : parent.height;
    Vector2 delta = m_SizeDelta;
    // Solves GetRect's size formula for the delta: a size of 300 in a parent 400 wide with anchors
    // 0 and 1 needs -100.
    SetComponent2(delta, a, size - parentSize * (Component2(m_AnchorMax, a) - Component2(m_AnchorMin, a)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromMaxEdge = edge == Edge::Top || edge == Edge::Right;
    const float end = fromMaxEdge ? 1.0f : 0.0f;

    // Starts from copies of both axes so that the axis not named by the edge keeps its values.
    Vector2 min = m_AnchorMin, max = m_AnchorMax, delta = m_SizeDelta, position = m_AnchoredPosition;
    SetComponent2(min, axis, end);
    SetComponent2(max, axis, end);
    SetComponent2(delta, axis, size);
    const float pivot = Component2(m_Pivot, axis);
    // With both anchors on one edge, the size delta is the size itself. For Top, inset 10, size 40
    // and pivot 0.5, the position is -10 - 20 = -30, which puts the upper side 10 below the
    // parent's.
    SetComponent2(position, axis, fromMaxEdge ? -inset - size * (1 - pivot) : inset + size * pivot);
    SetAnchors(min, max);
    SetSizeDelta(delta);
    SetAnchoredPosition(position);
}

std::array<Vector3, 4> RectTransform::LocalCorners() const
{
    const Rect r = GetRect();
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const
{
    std::array<Vector3, 4> corners = LocalCorners();
    const Matrix m = LocalToWorld();
    for (Vector3& c : corners)
        c = m.MultiplyPoint(c);
    return corners;
}

// A new parent changes both the size of stretched anchors and the anchor reference.
void RectTransform::OnParentChanged() { Changed(); }

void RectTransform::CopyFrom(const Transform& other)
{
    Transform::CopyFrom(other);
    if (const auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        m_AnchorMin = rect->m_AnchorMin;
        m_AnchorMax = rect->m_AnchorMax;
        m_Pivot = rect->m_Pivot;
        m_AnchoredPosition = rect->m_AnchoredPosition;
        m_SizeDelta = rect->m_SizeDelta;
        m_Z = rect->m_Z;
        Changed();
    } else {
        // A plain transform has no anchors to copy, so this object keeps its own and converts the
        // position. The version is raised first because SetLocalPosition leaves it alone when the
        // resulting values are equal.
        Changed();
        SetLocalPosition(other.LocalPosition());
    }
}

Object* CreateUIObject(std::string name, Object* parent)
{
    return Object::CreateWith<RectTransform>(std::move(name), parent);
}

} // namespace engine
