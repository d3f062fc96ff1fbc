#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tween shortcuts for transforms. Each tween has the transform's scene object as its target: it stops silently
// when the object is destroyed, and Tweens::Kill(transform) finds it. It reaches the object's current transform on
// every step, so it survives the transform being swapped for a subclass. A null transform gives an empty handle.
//
// Moves and rotations use the local placement unless named otherwise; rotations interpolate the Euler angles as
// numbers (a turn to 360 is a full turn). Shakes and punches use the local placement and return exactly to where
// they began; a float strength shakes x and y (z for rotation). Jumps hop on y.

Tween DOMove(Transform* transform, Vector3 endValue, float duration);
Tween DOMoveX(Transform* transform, float endValue, float duration);
Tween DOMoveY(Transform* transform, float endValue, float duration);
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* transform, float endValue, float duration);
Tween DOLocalMoveY(Transform* transform, float endValue, float duration);

Tween DOScale(Transform* transform, Vector3 endValue, float duration);
Tween DOScale(Transform* transform, float endValue, float duration);
Tween DOScaleX(Transform* transform, float endValue, float duration);
Tween DOScaleY(Transform* transform, float endValue, float duration);

// Euler angles in degrees: local, or in the world (the sum up the parent chain).
Tween DOLocalRotate(Transform* transform, Vector3 endValue, float duration);
Tween DORotate(Transform* transform, Vector3 endValue, float duration);

Tween DOPunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

Tween DOShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform* transform, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// `numJumps` hops of height `jumpPower` while moving to `endValue` (world or local position).
Tween DOJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration,
             bool snapping = false);
Tween DOLocalJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

} // namespace engine
