#pragma once

#include "engine/core/Transform.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Object;

// Placement of a UI object inside its parent's rectangle, in reference units (the reference screen is
// 1080 x 1920 units). The anchors are fractions of the parent's rect; the pivot is the fraction of the object's own
// rect that sits at the anchored position. The local position is derived from anchors, pivot, the parent's rect
// and the anchored position, so a move of the local position and a move of the anchored position are the same move.
// A parent without a rect (a plain transform, or none) counts as an empty rect at its origin. Owned by its object;
// made with `object->UseTransform<RectTransform>()` or CreateUIObject.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    explicit RectTransform(Object* owner);

    // The rect transform of an object, or nothing when it has a plain transform.
    static RectTransform* Of(const Object* object);
    // A counter that changes whenever any rect transform changes (placement, size, parent); caches compare it.
    static uint64_t LayoutVersion();

    Vector2 AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 AnchoredPosition3D() const { return {m_AnchoredPosition.x, m_AnchoredPosition.y, m_Z}; }
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 value);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rect in local units, relative to the pivot (x, y of the lower-left corner, and the size).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Keeps the anchors and changes the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the object to one edge of its parent, `inset` units inside it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local units and in world space, in the order bottom-left, top-left, top-right, bottom-right.
    // World space of a screen-space canvas is screen pixels, origin bottom-left, y up.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;

    // The parent's rect transform, or nothing.
    RectTransform* ParentRect() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 p) override;
    void OnParentChanged() override;
    void CopyFrom(const Transform& other) override;

private:
    // The parent's rect, or an empty rect at the parent's origin.
    Rect ParentRectValue() const;
    // Point of the parent's rect that the anchored position is measured from.
    Vector2 AnchorReference(const Rect& parent) const;
    void Changed();

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_AnchoredPosition;
    Vector2 m_SizeDelta{100, 100};
    float m_Z = 0;

    mutable uint64_t m_CacheVersion = 0;
    mutable Rect m_CachedRect;
    mutable Vector3 m_CachedLocalPosition;
};

// A new object with a rect transform, under `parent` (nothing: a root of the active scene).
Object* CreateUIObject(std::string name = "UIObject", Object* parent = nullptr);

} // namespace engine
