#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tween shortcuts for the UI, on top of Tweens::To, Jump and Shake. Rect transform tweens have the rect's scene
// object as target (like the transform shortcuts: Tweens::Kill(transform) finds them, and they stop silently when
// the object goes) and reach the object's current rect transform on every step; the others have their component
// as target. A null target gives an empty handle and a log line. Anchored positions and sizes are reference units.

Tween DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
// `numJumps` hops of height `jumpPower` (on y) while moving the anchored position to `endValue`.
Tween DOJumpAnchorPos(RectTransform* rect, Vector2 endValue, float jumpPower, int numJumps, float duration,
                      bool snapping = false);
// A shake of the anchored position around where it starts, ending exactly there; a float strength shakes x and y.
Tween DOShakeAnchorPos(RectTransform* rect, float duration, float strength = 100, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeAnchorPos(RectTransform* rect, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);

// Alpha of a canvas group, or of a graphic's colour (images and texts).
Tween DOFade(CanvasGroup* group, float endValue, float duration);
Tween DOFade(Graphic* graphic, float endValue, float duration);
Tween DOColor(Graphic* graphic, Color endValue, float duration);
// Of an image whose type is Filled.
Tween DOFillAmount(Image* image, float endValue, float duration);
// Through SetValue, so the slider's value listeners hear each step.
Tween DOValue(Slider* slider, float endValue, float duration, bool snapping = false);

} // namespace engine
