/*
 * Builds quads from two triangles and converts a mesh between indexed form and a plain triangle
 * list, in which triangles share no vertices.
 */
#include "engine/ui/UIMesh.h"

namespace engine {

void UIMesh::AddQuad(const UIVertex (&corners)[4])
{
    const int start = VertexCount();
    for (const UIVertex& v : corners)
        vertices.push_back(v);
    // With 4 vertices already present, the quad adds triangles 4, 5, 6 and 6, 7, 4, which share a
    // diagonal.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

std::vector<UIVertex> UIMesh::TriangleStream() const
{
    std::vector<UIVertex> out;
    out.reserve(indices.size());
    for (int i : indices)
        if (i >= 0 && i < VertexCount())
            out.push_back(vertices[static_cast<size_t>(i)]);
    return out;
}

void UIMesh::SetTriangleStream(const std::vector<UIVertex>& stream)
{
    Clear();
    // Drops an incomplete last triangle: of 8 vertices, 6 are kept.
    const size_t count = stream.size() - stream.size() % 3;
    vertices.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count));
    indices.resize(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = static_cast<int>(i);
}

} // namespace engine
