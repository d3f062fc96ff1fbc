/*
 * Derives world placement on demand by walking the parent chain. Nothing is cached, so a change to
 * an ancestor shows at the next query, and each query costs time in proportion to depth.
 */
#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {

Transform* Transform::Parent() const
{
    Object* parent = m_Object->Parent();
    return parent ? parent->GetTransform() : nullptr;
}

Matrix Transform::LocalMatrix() const { return Matrix::TRS(LocalPosition(), m_LocalEuler, m_LocalScale); }

Matrix Transform::LocalToWorld() const
{
    Matrix m = LocalMatrix();
    // Each ancestor multiplies from the left, so the root's matrix ends up outermost.
    for (Transform* p = Parent(); p; p = p->Parent())
        m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::Position() const { return LocalToWorld().Translation(); }

void Transform::SetPosition(Vector3 world)
{
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->WorldToLocal().MultiplyPoint(world) : world);
}

Vector3 Transform::LossyScale() const
{
    Vector3 s = m_LocalScale;
    for (Transform* p = Parent(); p; p = p->Parent()) {
        const Vector3 ps = p->m_LocalScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vector3 Transform::WorldEulerAngles() const
{
    Vector3 e = m_LocalEuler;
    for (Transform* p = Parent(); p; p = p->Parent())
        e += p->m_LocalEuler;
    return e;
}

void Transform::CopyFrom(const Transform& other)
{
    // Reads through the virtual getter, so a position the other transform derives is copied as a
    // plain value.
    m_LocalPosition = other.LocalPosition();
    m_LocalEuler = other.m_LocalEuler;
    m_LocalScale = other.m_LocalScale;
}

} // namespace engine
