/*
 * Unpacks a mesh into a triangle list, passes it to the overridable hook and writes the result
 * back; the default hook leaves the vertices as they are.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

void MeshEffect::ModifyMesh(UIMesh& mesh)
{
    std::vector<UIVertex> stream = mesh.TriangleStream();
    ModifyMesh(stream);
    mesh.SetTriangleStream(stream);
}

void MeshEffect::ModifyMesh(std::vector<UIVertex>& /*triangleStream*/) {}

Graphic* MeshEffect::GetGraphic() const { return GetObject() ? GetObject()->GetComponent<Graphic>() : nullptr; }

void MeshEffect::SetDirty()
{
    if (Graphic* graphic = GetGraphic())
        graphic->SetVerticesDirty();
}

} // namespace engine
