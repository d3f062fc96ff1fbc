#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;
class Transform;

// The tween library's entry points: generic tweens of a value, shakes, punches and jumps on any Vector3 property,
// sequences, kills and the default ease. Tweens play on the running engine (see TweenManager for timing) and start
// playing at once; the shortcuts for transforms are in TransformTweens.h.
//
// A shortcut for another kind of target is one function on top of To. Give it the component as target, so kills
// by target find the tween and it stops silently when the component is destroyed; the getter and setter may then
// use the raw pointer, since they are never called after that. For example, in the UI toolkit:
//
//   Tween DOFade(CanvasGroup* group, float endValue, float duration)
//   {
//       return Tweens::To<float>(group, [group] { return group->Alpha(); },
//                                [group](float a) { group->SetAlpha(a); }, endValue, duration);
//   }
//   Tween DOJumpAnchorPos(RectTransform* rt, Vector2 end, float power, int jumps, float duration)
//   {
//       return Tweens::Jump(rt->GetObject(), [rt] { return Vector3(rt->AnchoredPosition()); },
//                           [rt](Vector3 p) { rt->SetAnchoredPosition(p.XY()); }, end, power, jumps, duration);
//   }
//
// and likewise DOShakeAnchorPos through Tweens::Shake.
class Tweens {
public:
    // A tween of the value behind `getter` and `setter` to `endValue` over `duration` seconds, with no target.
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration)
    {
        return To<T>(nullptr, std::move(getter), std::move(setter), endValue, duration);
    }

    // The same on a target: kills by target find it, and it stops without any callback once the target is gone.
    template <TweenValue T>
    static Tween To(const Trackable* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration)
    {
        return Start(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                                     TweenMicros(duration)),
                     target);
    }

    // A shake of a Vector3 around its start value (see ShakeTween for the geometry); randomness in degrees.
    static Tween Shake(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);
    // A spring towards start + punch and back (see PunchTween).
    static Tween Punch(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // `numJumps` hops of height `jumpPower` (on y) while travelling to `endValue` (see JumpTween).
    static Tween Jump(const Trackable* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping = false);

    static Sequence NewSequence();

    // Kills the tweens on `target` that play on their own (sequences included when the target was set on them),
    // completing each first when asked. Returns how many.
    static int Kill(const Trackable* target, bool complete = false);
    // Tweens of a transform have its scene object as their target.
    static int Kill(const Transform* transform, bool complete = false);
    // Kills the tweens of an object, its components and every object below it, in one pass over the tweens.
    static int KillTree(Object* root, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Trackable* target);
    static bool IsTweening(const Transform* transform);
    // Tweens alive that play on their own.
    static size_t ActiveCount();

    // The running engine's default ease (OutQuad at first), for tweens made from now on.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);

    // Hands a new tween to the running engine's manager and sets its target; a tween made without a running
    // engine is logged and never plays.
    static Tween Start(std::shared_ptr<TweenCore> tween, const Trackable* target);
};

} // namespace engine
