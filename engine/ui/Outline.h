#pragma once

#include "engine/ui/Shadow.h"

namespace engine {

// A shadow in four directions (the effect distance mirrored on each axis), which outlines the graphic.
class Outline : public Shadow {
public:
    void ModifyMesh(UIMesh& mesh) override;
};

} // namespace engine
