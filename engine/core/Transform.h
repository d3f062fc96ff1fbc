#pragma once

#include "engine/core/Math.h"
#include "engine/core/Matrix.h"
#include "engine/core/SmallPool.h"

#include <cstddef>

namespace engine {

class Object;

// Placement of a scene object relative to its parent: local position, rotation (Euler degrees) and scale.
// Every object has exactly one; UI objects carry the RectTransform subclass, which derives the local position
// from anchors and the parent's rectangle. Owned by its object.
class Transform {
public:
    explicit Transform(Object* owner) : m_Object(owner) {}
    virtual ~Transform() = default;
    static void* operator new(std::size_t size) { return SmallPool::AllocateScene(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SmallPool::FreeScene(block, size); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* GetObject() const { return m_Object; }
    // The parent object's transform, or nothing for a root.
    Transform* Parent() const;

    virtual Vector3 LocalPosition() const { return m_LocalPosition; }
    virtual void SetLocalPosition(Vector3 p) { m_LocalPosition = p; }
    Vector3 LocalEulerAngles() const { return m_LocalEuler; }
    void SetLocalEulerAngles(Vector3 e) { m_LocalEuler = e; }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) { m_LocalScale = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // Product of the scales up the chain (ignores rotation's effect on scale).
    Vector3 LossyScale() const;
    // Sum of the Euler angles up the chain (exact for rotations about one axis).
    Vector3 WorldEulerAngles() const;
    Matrix LocalMatrix() const;
    Matrix LocalToWorld() const;
    Matrix WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }

    // Called after the object moved to another parent; the rect transform re-derives its placement.
    virtual void OnParentChanged() {}
    // Takes over the placement of the transform it replaces.
    virtual void CopyFrom(const Transform& other);

protected:
    Object* m_Object;
    Vector3 m_LocalPosition;
    Vector3 m_LocalEuler;
    Vector3 m_LocalScale{1, 1, 1};
};

} // namespace engine
