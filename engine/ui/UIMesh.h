#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// One vertex of a UI graphic's mesh: position in the graphic's local units (its rect, around the pivot, y up),
// colour, and texture coordinate (0..1 over the whole texture, v from the top).
struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

// The mesh a graphic draws: vertices and triangles over them. Graphics build quads in the order bottom-left,
// top-left, top-right, bottom-right, so a mesh effect can read four consecutive vertices as one quad.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices; // three per triangle

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex (&corners)[4]);
    // Three vertices per triangle, in drawing order.
    std::vector<UIVertex> TriangleStream() const;
    // Replaces the mesh by a triangle list.
    void SetTriangleStream(const std::vector<UIVertex>& stream);
};

} // namespace engine
