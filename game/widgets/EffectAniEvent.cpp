/*
 * Both handlers pass the component's own object on, so one listener can serve several effects.
 */
#include "game/widgets/EffectAniEvent.h"

namespace game {

void EffectAniEvent::OnParticleSystemStopped() { HandleParticleSystemStoppedEvent.Invoke(GetObject()); }

void EffectAniEvent::OnAnimatonCompleted() { HandleAnimatonCompletedEvent.Invoke(GetObject()); }

} // namespace game
