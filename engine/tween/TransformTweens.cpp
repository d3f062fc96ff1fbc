/*
 * Builds tweens over a transform's position, scale or Euler angles by handing Tweens a getter, a
 * setter and the values to reach or shake by. Owner first resolves the transform to its Object;
 * when it can't, it logs an error and the caller gets an empty handle. The lambdas capture that
 * Object pointer and look the transform up through T at the moment they run. The same pointer is
 * passed as the tween's target, and the two must stay the same object, because the tween core
 * checks its target, not the captured pointer, before it moves.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// The object behind a transform; the tweens hold it rather than the transform, which the object may replace.
Object* Owner(Transform* transform, const char* what)
{
    // A transform that belongs to no object is refused like a null one, since there would be
    // nothing to use as target. The text in what names the shortcut in the log.
    if (!transform || !transform->GetObject()) {
        Log::Error("{} on a null transform ignored", what);
        return nullptr;
    }
    return transform->GetObject();
}

// Looks the transform up afresh and dereferences it unchecked, so the object must be alive and
// have a transform. Keeping the returned reference across steps would defeat the lookup.
Transform& T(Object* o) { return *o->GetTransform(); }

// The angles a local rotation is added to in the world. A root has no parent and gets zero, so its
// local and world angles are the same numbers.
Vector3 WorldEulerOfParent(Object* o)
{
    const Transform* parent = T(o).Parent();
    return parent ? parent->WorldEulerAngles() : Vector3{};
}

} // namespace

Tween DOMove(Transform* transform, Vector3 endValue, float duration)
{
    Object* o = Owner(transform, "DOMove");
    if (!o)
        return {};
    // The end value is a world position, and the setter writes world space too, so a parent that
    // moves during the tween does not drag the object off its path.
    return Tweens::To<Vector3>(o, [o] { return T(o).Position(); }, [o](Vector3 v) { T(o).SetPosition(v); },
                               endValue, duration);
}

Tween DOMoveX(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOMoveX");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).Position().x; },
        [o](float x) {
            // The position is read again on each step and one component replaced, so the other
            // axes stay free for other tweens. At (1, 2, 3) a step to x = 5 writes (5, 2, 3), and
            // a DOMoveY running alongside keeps its own y.
            Vector3 p = T(o).Position();
            p.x = x;
            T(o).SetPosition(p);
        },
        endValue, duration);
}

Tween DOMoveY(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOMoveY");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).Position().y; },
        [o](float y) {
            Vector3 p = T(o).Position();
            p.y = y;
            T(o).SetPosition(p);
        },
        endValue, duration);
}

Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration)
{
    Object* o = Owner(transform, "DOLocalMove");
    if (!o)
        return {};
    // Getter and setter must use the same space: reading local and writing world would make the
    // object jump on the first step under a moved parent.
    return Tweens::To<Vector3>(o, [o] { return T(o).LocalPosition(); },
                               [o](Vector3 v) { T(o).SetLocalPosition(v); }, endValue, duration);
}

Tween DOLocalMoveX(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOLocalMoveX");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).LocalPosition().x; },
        [o](float x) {
            // Same read, replace and write as in DOMoveX, in local space, so y and z keep whatever
            // other code last gave them.
            Vector3 p = T(o).LocalPosition();
            p.x = x;
            T(o).SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOLocalMoveY(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOLocalMoveY");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).LocalPosition().y; },
        [o](float y) {
            Vector3 p = T(o).LocalPosition();
            p.y = y;
            T(o).SetLocalPosition(p);
        },
        endValue, duration);
}

Tween DOScale(Transform* transform, Vector3 endValue, float duration)
{
    Object* o = Owner(transform, "DOScale");
    if (!o)
        return {};
    return Tweens::To<Vector3>(o, [o] { return T(o).LocalScale(); }, [o](Vector3 v) { T(o).SetLocalScale(v); },
                               endValue, duration);
}

Tween DOScale(Transform* transform, float endValue, float duration)
{
    // Uniform scale covers z as well, unlike the float form of DOShakeScale, which leaves z alone:
    // 2 becomes (2, 2, 2).
    return DOScale(transform, Vector3{endValue, endValue, endValue}, duration);
}

Tween DOScaleX(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOScaleX");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).LocalScale().x; },
        [o](float x) {
            // Replaces one component of the current scale, so DOScaleX and DOScaleY can run
            // together with different durations and eases.
            Vector3 s = T(o).LocalScale();
            s.x = x;
            T(o).SetLocalScale(s);
        },
        endValue, duration);
}

Tween DOScaleY(Transform* transform, float endValue, float duration)
{
    Object* o = Owner(transform, "DOScaleY");
    if (!o)
        return {};
    return Tweens::To<float>(
        o, [o] { return T(o).LocalScale().y; },
        [o](float y) {
            Vector3 s = T(o).LocalScale();
            s.y = y;
            T(o).SetLocalScale(s);
        },
        endValue, duration);
}

Tween DOLocalRotate(Transform* transform, Vector3 endValue, float duration)
{
    Object* o = Owner(transform, "DOLocalRotate");
    if (!o)
        return {};
    // The angles are plain numbers with no shortest-way logic: from a reading of 350 to an end
    // value of 10 the object turns back through 180, not forward by 20 degrees.
    return Tweens::To<Vector3>(o, [o] { return T(o).LocalEulerAngles(); },
                               [o](Vector3 v) { T(o).SetLocalEulerAngles(v); }, endValue, duration);
}

Tween DORotate(Transform* transform, Vector3 endValue, float duration)
{
    Object* o = Owner(transform, "DORotate");
    if (!o)
        return {};
    // Reads world angles but can write only a local value, so the parent's sum is subtracted per
    // component: for a world z of 90 under a parent at 30, the local z becomes 60. The parent is
    // read on each step, so a parent turning meanwhile is compensated.
    return Tweens::To<Vector3>(o, [o] { return T(o).WorldEulerAngles(); },
                               [o](Vector3 v) { T(o).SetLocalEulerAngles(v - WorldEulerOfParent(o)); }, endValue,
                               duration);
}

Tween DOPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    Object* o = Owner(transform, "DOPunchPosition");
    if (!o)
        return {};
    // The punch is an offset vector in the parent's space, not a position to reach. Note that
    // Tweens::Punch takes the vector before the duration, while Tweens::Shake takes the duration
    // first.
    return Tweens::Punch(o, [o] { return T(o).LocalPosition(); }, [o](Vector3 v) { T(o).SetLocalPosition(v); },
                         punch, duration, vibrato, elasticity);
}

Tween DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    Object* o = Owner(transform, "DOPunchScale");
    if (!o)
        return {};
    return Tweens::Punch(o, [o] { return T(o).LocalScale(); }, [o](Vector3 v) { T(o).SetLocalScale(v); }, punch,
                         duration, vibrato, elasticity);
}

Tween DOShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut)
{
    Object* o = Owner(transform, "DOShakePosition");
    if (!o)
        return {};
    // In the shake shortcuts the duration comes before the strength. With the float overloads both
    // are floats, so swapped arguments still compile.
    return Tweens::Shake(o, [o] { return T(o).LocalPosition(); }, [o](Vector3 v) { T(o).SetLocalPosition(v); },
                         duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween DOShakePosition(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut)
{
    // Zero strength on z keeps the shake in the x-y plane: 2 becomes (2, 2, 0).
    return DOShakePosition(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping,
                           fadeOut);
}

Tween DOShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut)
{
    Object* o = Owner(transform, "DOShakeRotation");
    if (!o)
        return {};
    // There is no snapping parameter here; the fixed false keeps the angles from being rounded to
    // whole units.
    return Tweens::Shake(o, [o] { return T(o).LocalEulerAngles(); },
                         [o](Vector3 v) { T(o).SetLocalEulerAngles(v); }, duration, strength, vibrato, randomness,
                         false, fadeOut);
}

Tween DOShakeRotation(Transform* transform, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut)
{
    // Strength on z alone makes this a single-axis shake, which swings back and forth instead of
    // rotating its direction.
    return DOShakeRotation(transform, duration, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
}

Tween DOShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                   bool fadeOut)
{
    Object* o = Owner(transform, "DOShakeScale");
    if (!o)
        return {};
    // Snapping is off because rounding to whole units would flatten a scale shake: 1.2 would show
    // as 1.
    return Tweens::Shake(o, [o] { return T(o).LocalScale(); }, [o](Vector3 v) { T(o).SetLocalScale(v); }, duration,
                         strength, vibrato, randomness, false, fadeOut);
}

Tween DOShakeScale(Transform* transform, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut)
{
    return DOShakeScale(transform, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween DOJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration, bool snapping)
{
    Object* o = Owner(transform, "DOJump");
    if (!o)
        return {};
    // The end value is an absolute world position and the hops are laid over the way there, so the
    // start is whatever the getter returns, not an argument.
    return Tweens::Jump(o, [o] { return T(o).Position(); }, [o](Vector3 v) { T(o).SetPosition(v); }, endValue,
                        jumpPower, numJumps, duration, snapping);
}

Tween DOLocalJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration,
                  bool snapping)
{
    Object* o = Owner(transform, "DOLocalJump");
    if (!o)
        return {};
    // Like DOJump but read and written in the parent's space, so the object hops along with a
    // parent that moves.
    return Tweens::Jump(o, [o] { return T(o).LocalPosition(); }, [o](Vector3 v) { T(o).SetLocalPosition(v); },
                        endValue, jumpPower, numJumps, duration, snapping);
}

} // namespace engine
