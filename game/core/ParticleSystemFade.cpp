/*
 * Loops once over the graphics to start their fades; the change over `time` is left to each
 * graphic's own CrossFadeAlpha.
 */
#include "game/core/ParticleSystemFade.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

void ParticleSystemFade::FadeOut(float endValue, float time)
{
    for (engine::Graphic* graphic : GetObject()->GetComponentsInChildren<engine::Graphic>(true)) {
        engine::Log::Info("1111");
        graphic->CrossFadeAlpha(endValue, time, false);
    }
}

} // namespace game
