/*
 * Builds tweens and passes kills and queries to the running engine's manager. The factories create
 * a core, apply its settings and hand it to Start, which sets the target, registers the core and
 * wraps it in a handle. Making a tween or setting the default ease creates the manager if needed;
 * kills and queries only look for one and answer 0, false or the initial ease when there is none.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The manager, made on first use by a new tween.
TweenManager* Manager() { return Engine::Current() ? &Engine::Get<TweenManager>() : nullptr; }
// The manager if one exists; queries and kills need none.
TweenManager* Existing() { return Engine::Current() ? Engine::Current()->FindSubsystem<TweenManager>() : nullptr; }

// A null transform becomes a null target, for which the manager kills nothing and reports no
// tweening.
const Trackable* ObjectOf(const Transform* transform) { return transform ? transform->GetObject() : nullptr; }
} // namespace

Tween Tweens::Start(std::shared_ptr<TweenCore> tween, const Trackable* target)
{
    tween->SetTarget(target);
    TweenManager* manager = Manager();
    if (!manager) {
        Log::Error("Tween made without a running engine; it will not play");
        // The caller still gets a handle to a real core, but one already killed, so it reports
        // that it is not playing.
        tween->Silence();
        return Tween(std::move(tween));
    }
    // Passes a copy, because the manager and the returned handle share ownership; moving here
    // would leave the handle empty.
    manager->Add(tween);
    return Tween(std::move(tween));
}

Tween Tweens::Shake(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
{
    auto shake = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), TweenMicros(duration), strength,
                                              vibrato, randomness, fadeOut);
    // Has to come before Start, since the move below empties the local pointer.
    shake->SetSnapping(snapping);
    return Start(std::move(shake), target);
}

Tween Tweens::Punch(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 punch, float duration, int vibrato, float elasticity)
{
    // Durations become whole microseconds here: 0.25 s gives 250,000, and a negative one gives 0.
    return Start(std::make_shared<PunchTween>(std::move(getter), std::move(setter), TweenMicros(duration), punch,
                                              vibrato, elasticity),
                 target);
}

Tween Tweens::Jump(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                   Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping)
{
    auto jump = std::make_shared<JumpTween>(std::move(getter), std::move(setter), TweenMicros(duration), endValue,
                                            jumpPower, numJumps);
    jump->SetSnapping(snapping);
    return Start(std::move(jump), target);
}

Sequence Tweens::NewSequence()
{
    // Kept as a SequenceCore because Start returns a plain Tween handle, which is dropped here.
    // With a null target, kills by target pass the sequence over until one is set on it.
    auto core = std::make_shared<SequenceCore>();
    Start(core, nullptr);
    return Sequence(std::move(core));
}

int Tweens::Kill(const Trackable* target, bool complete)
{
    TweenManager* manager = Existing();
    return manager ? manager->Kill(target, complete) : 0;
}

int Tweens::Kill(const Transform* transform, bool complete) { return Kill(ObjectOf(transform), complete); }

namespace {
// Walks the hierarchy depth first, recursing once per level. The object goes in beside its
// components because transform tweens target the object itself. The object must not be null;
// KillTree checks the root.
void CollectTargets(Object* object, std::unordered_set<const Trackable*>& targets)
{
    targets.insert(object);
    for (const auto& component : object->Components())
        targets.insert(component.get());
    for (size_t i = 0; i < object->ChildCount(); ++i)
        CollectTargets(object->Child(i), targets);
}
} // namespace

int Tweens::KillTree(Object* root, bool complete)
{
    TweenManager* manager = Existing();
    if (!manager || !root)
        return 0;
    // The set is complete before the first kill, so callbacks that change the hierarchy cannot
    // disturb the walk. A root with two components and one child with one component gives five
    // targets, still matched in a single pass.
    std::unordered_set<const Trackable*> targets;
    CollectTargets(root, targets);
    return manager->Kill(targets, complete);
}

int Tweens::KillById(std::string_view id, bool complete)
{
    TweenManager* manager = Existing();
    return manager ? manager->KillById(id, complete) : 0;
}

int Tweens::KillAll(bool complete)
{
    TweenManager* manager = Existing();
    return manager ? manager->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Trackable* target)
{
    TweenManager* manager = Existing();
    return manager && manager->IsTweening(target);
}

bool Tweens::IsTweening(const Transform* transform) { return IsTweening(ObjectOf(transform)); }

size_t Tweens::ActiveCount()
{
    TweenManager* manager = Existing();
    return manager ? manager->ActiveCount() : 0;
}

Ease Tweens::DefaultEase()
{
    TweenManager* manager = Existing();
    // Matches the manager's own initial value, so the answer is the same before and after the
    // manager is created.
    return manager ? manager->DefaultEase() : Ease::OutQuad;
}

void Tweens::SetDefaultEase(Ease ease)
{
    // Creates the manager so the choice is kept for later tweens; without an engine the call has
    // no effect.
    if (TweenManager* manager = Manager())
        manager->SetDefaultEase(ease);
}

} // namespace engine
