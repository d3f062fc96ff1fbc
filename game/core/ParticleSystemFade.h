#pragma once

#include "engine/core/Component.h"

namespace game {

// Fades every UI graphic of its object and the objects below it; nothing calls it.
class ParticleSystemFade : public engine::Component {
public:
    // Cross-fades each graphic's alpha to `endValue` over `time` seconds of game time, logging "1111" for each.
    void FadeOut(float endValue, float time);
};

} // namespace game
