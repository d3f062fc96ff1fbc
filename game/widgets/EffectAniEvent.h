#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Object;
} // namespace engine

namespace game {

// Relays the end of an effect on its object to listeners, with the object: a particle system on it that stops
// (with the Callback stop action), or an animation that calls OnAnimatonCompleted at the end of its clip.
class EffectAniEvent : public engine::Component, public engine::ParticleSystemStoppedHandler {
public:
    void OnParticleSystemStopped() override;
    void OnAnimatonCompleted();

    engine::UIEvent<engine::Object*> HandleParticleSystemStoppedEvent;
    engine::UIEvent<engine::Object*> HandleAnimatonCompletedEvent;
};

} // namespace game
