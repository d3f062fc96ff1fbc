/*
 * While enabled, passes the inherited AddCopiesBehind four offsets, one for each sign combination
 * of the effect distance.
 */
#include "engine/ui/Outline.h"

namespace engine {

void Outline::ModifyMesh(UIMesh& mesh)
{
    if (!IsActiveAndEnabled())
        return;
    const Vector2 d = EffectDistance();
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopiesBehind(mesh, offsets, 4);
}

} // namespace engine
