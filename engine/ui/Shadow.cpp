/*
 * Rebuilds a mesh as several layers: shifted, recoloured copies first and the untouched original
 * last, so that it draws on top.
 */
#include "engine/ui/Shadow.h"

namespace engine {

void Shadow::SetEffectColor(Color color)
{
    m_EffectColor = color;
    SetDirty();
}

void Shadow::SetEffectDistance(Vector2 distance)
{
    m_EffectDistance = distance;
    SetDirty();
}

void Shadow::SetUseGraphicAlpha(bool on)
{
    m_UseGraphicAlpha = on;
    SetDirty();
}

void Shadow::ModifyMesh(UIMesh& mesh)
{
    if (!IsActiveAndEnabled())
        return;
    AddCopiesBehind(mesh, &m_EffectDistance, 1);
}

void Shadow::AddCopiesBehind(UIMesh& mesh, const Vector2* offsets, int count) const
{
    if (mesh.vertices.empty() || count <= 0)
        return;
    // The source must be copied, because the mesh is cleared and refilled in place.
    const UIMesh original = mesh;
    const int n = original.VertexCount();
    mesh.Clear();
    mesh.vertices.reserve(static_cast<size_t>(n) * (count + 1));
    mesh.indices.reserve(original.indices.size() * static_cast<size_t>(count + 1));
    // The extra last pass is the original. One offset on a quad of 4 vertices and 6 indices gives
    // 8 and 12, and base 4 turns index 2 into 6 for the second layer.
    for (int copy = 0; copy <= count; ++copy) {
        const int base = mesh.VertexCount();
        for (UIVertex v : original.vertices) {
            if (copy < count) {
                v.position.x += offsets[copy].x;
                v.position.y += offsets[copy].y;
                // An effect alpha of 0.5 over a vertex alpha of 0.8 gives 0.4, so the copy fades
                // along with the graphic.
                const float alpha = m_UseGraphicAlpha ? m_EffectColor.a * v.color.a : m_EffectColor.a;
                v.color = {m_EffectColor.r, m_EffectColor.g, m_EffectColor.b, alpha};
            }
            mesh.vertices.push_back(v);
        }
        for (int index : original.indices)
            mesh.indices.push_back(base + index);
    }
}

} // namespace engine
