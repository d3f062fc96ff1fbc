#pragma once

#include "engine/core/Math.h"
#include "engine/ui/MeshEffect.h"

namespace game {

// A colour gradient on the mesh of the UI graphic on its object. By default (`isMid`) every quad blends from the
// colours of its left and right edges to `color` along its vertical middle line; otherwise the whole mesh runs
// linearly from its first vertex's colour at the bottom (or left) to `color` at the top (or right).
class ColorGradualChange : public engine::MeshEffect {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    void ModifyMesh(engine::UIMesh& mesh) override;

    Direction mDirection = Direction::Vertical;
    engine::Color color = engine::Color::White();
    bool isMid = true;

private:
    void ModifyMid(engine::UIMesh& mesh) const;
    void ModifyLinear(engine::UIMesh& mesh) const;
};

} // namespace game
