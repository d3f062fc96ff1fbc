/*
 * Recolours a mesh as a gradient, working on the mesh handed to it. An inactive component or an
 * empty mesh leaves the input untouched; otherwise one flag picks between two rewrites. The middle
 * mode rebuilds the vertex list with extra vertices, while the linear mode keeps the triangles and
 * changes colours alone.
 */
#include "game/widgets/ColorGradualChange.h"

#include <algorithm>
#include <vector>

namespace game {

using engine::UIVertex;

void ColorGradualChange::ModifyMesh(engine::UIMesh& mesh)
{
    if (!IsActiveAndEnabled() || mesh.vertices.empty())
        return;
    if (isMid)
        ModifyMid(mesh);
    else
        ModifyLinear(mesh);
}

void ColorGradualChange::ModifyMid(engine::UIMesh& mesh) const
{
    // The copy is needed because Clear() empties the mesh before the quads are read back. Each
    // quad of 4 vertices and 2 triangles becomes 6 vertices and 4 triangles; one or two or three
    // vertices left over at the end are dropped.
    const std::vector<UIVertex> source = mesh.vertices;
    mesh.Clear();
    const auto middle = [this](const UIVertex& like, const UIVertex& p, const UIVertex& q) {
        UIVertex m = like;
        m.position = (p.position + q.position) * 0.5f;
        m.uv = (p.uv + q.uv) * 0.5f;
        m.color = color;
        return m;
    };
    // Whole quads only: bottom-left, top-left, top-right, bottom-right.
    for (size_t q = 0; q + 4 <= source.size(); q += 4) {
        const UIVertex& a = source[q];
        const UIVertex& b = source[q + 1];
        const UIVertex& c = source[q + 2];
        const UIVertex& d = source[q + 3];
        const int base = mesh.VertexCount();
        // Order of the six: 0 and 1 are the left edge, 2 the top middle, 3 and 4 the right edge, 5
        // the bottom middle. The triangles below rely on it: 0-1-2 and 0-2-5 fill the left half,
        // 2-3-4 and 2-4-5 the right.
        for (const UIVertex& v : {a, b, middle(a, b, c), c, d, middle(a, a, d)})
            mesh.AddVert(v);
        mesh.AddTriangle(base + 0, base + 1, base + 2);
        mesh.AddTriangle(base + 0, base + 2, base + 5);
        mesh.AddTriangle(base + 2, base + 3, base + 4);
        mesh.AddTriangle(base + 2, base + 4, base + 5);
    }
}

void ColorGradualChange::ModifyLinear(engine::UIMesh& mesh) const
{
    std::vector<UIVertex> stream = mesh.TriangleStream();
    if (stream.empty())
        return;
    const bool vertical = mDirection == Direction::Vertical;
    const auto along = [vertical](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };
    const auto [low, high] = std::minmax_element(stream.begin(), stream.end(),
                                                 [&](const UIVertex& p, const UIVertex& q) { return along(p) < along(q); });
    const float from = along(*low);
    const float extent = along(*high) - from;
    // Copied by value, since the loop overwrites the first vertex too. With positions from -20 to
    // 20, a vertex at 10 gets the weight (10 + 20) / 40 = 0.75.
    const engine::Color base = stream.front().color;
    for (UIVertex& v : stream) {
        // A mesh without extent along the direction is all base colour.
        const float w = extent > 0 ? engine::Clamp01((along(v) - from) / extent) : 0.0f;
        v.color = engine::Color::Lerp(base, color, w);
    }
    mesh.SetTriangleStream(stream);
}

} // namespace game
