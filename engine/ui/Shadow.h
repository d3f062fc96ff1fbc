#pragma once

#include "engine/ui/MeshEffect.h"

#include "engine/core/Math.h"

namespace engine {

// A mesh effect that draws a copy of the graphic's mesh behind it, moved by the effect distance, in the effect
// colour (times the graphic's vertex alpha when useGraphicAlpha).
class Shadow : public MeshEffect {
public:
    Color EffectColor() const { return m_EffectColor; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(Vector2 distance);
    bool UseGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool on);

    void ModifyMesh(UIMesh& mesh) override;

protected:
    // Copies of the mesh as it is, one per offset, in order, all behind the original.
    void AddCopiesBehind(UIMesh& mesh, const Vector2* offsets, int count) const;

private:
    Color m_EffectColor{0, 0, 0, 0.5f};
    Vector2 m_EffectDistance{1, -1};
    bool m_UseGraphicAlpha = true;
};

} // namespace engine
