/*
 * Builds UI tweens from a getter, a setter, an end value and a target, and leaves the running to
 * Tweens. Each shortcut checks its pointer first and returns an empty handle on null. Rect
 * transform shortcuts find the owning object through Owner and reach the transform through R
 * inside the lambdas; the others capture the component itself. Plain tweens get snapping through
 * Snapped, while jump and shake take it as an argument.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// The object behind a rect transform; tweens hold it rather than the transform, which the object may replace.
Object* Owner(RectTransform* rect, const char* what)
{
    // A rect transform without an object is refused too, since the tween would have no target to
    // hold.
    if (!rect || !rect->GetObject()) {
        Log::Error("{} on a null rect transform ignored", what);
        return nullptr;
    }
    return rect->GetObject();
}

// The object's rect transform at this step (the tween was made on one, so it is there).
RectTransform& R(Object* o)
{
    // Dereferences without a check, so it may run only while the object lives.
    return *o->UseTransform<RectTransform>();
}

template <typename T>
bool Present(const T* target, const char* what)
{
    if (!target)
        Log::Error("{} on a null target ignored", what);
    return target != nullptr;
}

Tween Snapped(Tween tween, bool snapping)
{
    // A false flag leaves the tween's setting as it was created rather than clearing it.
    if (snapping)
        tween.SetSnapping(true);
    return tween;
}

} // namespace

Tween DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration, bool snapping)
{
    Object* o = Owner(rect, "DOAnchorPos");
    if (!o)
        return {};
    // The lambdas hold the raw object pointer, so they depend on the tween stopping when its
    // target goes.
    return Snapped(Tweens::To<Vector2>(o, [o] { return R(o).AnchoredPosition(); },
                                       [o](Vector2 v) { R(o).SetAnchoredPosition(v); }, endValue, duration),
                   snapping);
}

Tween DOAnchorPosX(RectTransform* rect, float endValue, float duration, bool snapping)
{
    Object* o = Owner(rect, "DOAnchorPosX");
    if (!o)
        return {};
    // The setter reads y anew at each step and writes it back, so a DOAnchorPosY on the same rect
    // can run alongside without either undoing the other.
    return Snapped(Tweens::To<float>(
                       o, [o] { return R(o).AnchoredPosition().x; },
                       [o](float x) { R(o).SetAnchoredPosition({x, R(o).AnchoredPosition().y}); }, endValue, duration),
                   snapping);
}

Tween DOAnchorPosY(RectTransform* rect, float endValue, float duration, bool snapping)
{
    Object* o = Owner(rect, "DOAnchorPosY");
    if (!o)
        return {};
    return Snapped(Tweens::To<float>(
                       o, [o] { return R(o).AnchoredPosition().y; },
                       [o](float y) { R(o).SetAnchoredPosition({R(o).AnchoredPosition().x, y}); }, endValue, duration),
                   snapping);
}

Tween DOSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping)
{
    Object* o = Owner(rect, "DOSizeDelta");
    if (!o)
        return {};
    return Snapped(Tweens::To<Vector2>(o, [o] { return R(o).SizeDelta(); }, [o](Vector2 v) { R(o).SetSizeDelta(v); },
                                       endValue, duration),
                   snapping);
}

Tween DOJumpAnchorPos(RectTransform* rect, Vector2 endValue, float jumpPower, int numJumps, float duration,
                      bool snapping)
{
    Object* o = Owner(rect, "DOJumpAnchorPos");
    if (!o)
        return {};
    // Jump works on Vector3, so the 2D position is widened on reading and only x and y are written
    // back.
    return Tweens::Jump(
        o, [o] { return Vector3(R(o).AnchoredPosition()); }, [o](Vector3 p) { R(o).SetAnchoredPosition(p.XY()); },
        Vector3(endValue), jumpPower, numJumps, duration, snapping);
}

Tween DOShakeAnchorPos(RectTransform* rect, float duration, Vector2 strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
{
    Object* o = Owner(rect, "DOShakeAnchorPos");
    if (!o)
        return {};
    return Tweens::Shake(
        o, [o] { return Vector3(R(o).AnchoredPosition()); }, [o](Vector3 p) { R(o).SetAnchoredPosition(p.XY()); },
        duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween DOShakeAnchorPos(RectTransform* rect, float duration, float strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut)
{
    // A strength of 100 becomes {100, 100}, and the explicit Vector2 selects the other overload
    // instead of calling this one again.
    return DOShakeAnchorPos(rect, duration, Vector2{strength, strength}, vibrato, randomness, snapping, fadeOut);
}

Tween DOFade(CanvasGroup* group, float endValue, float duration)
{
    if (!Present(group, "DOFade"))
        return {};
    return Tweens::To<float>(group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                             endValue, duration);
}

Tween DOFade(Graphic* graphic, float endValue, float duration)
{
    if (!Present(graphic, "DOFade"))
        return {};
    return Tweens::To<float>(
        graphic, [graphic] { return graphic->GetColor().a; },
        [graphic](float a) {
            // Takes the current colour at each step and replaces only alpha, so changes made
            // meanwhile to red, green and blue survive.
            Color c = graphic->GetColor();
            c.a = a;
            graphic->SetColor(c);
        },
        endValue, duration);
}

Tween DOColor(Graphic* graphic, Color endValue, float duration)
{
    if (!Present(graphic, "DOColor"))
        return {};
    // Drives alpha as well, so together with a DOFade on the same graphic both write the alpha.
    return Tweens::To<Color>(graphic, [graphic] { return graphic->GetColor(); },
                             [graphic](Color c) { graphic->SetColor(c); }, endValue, duration);
}

Tween DOFillAmount(Image* image, float endValue, float duration)
{
    if (!Present(image, "DOFillAmount"))
        return {};
    // The end value is limited to 0..1, so a request for 1.5 tweens to 1.
    return Tweens::To<float>(image, [image] { return image->FillAmount(); },
                             [image](float f) { image->SetFillAmount(f); }, Clamp01(endValue), duration);
}

Tween DOValue(Slider* slider, float endValue, float duration, bool snapping)
{
    if (!Present(slider, "DOValue"))
        return {};
    // The end value is passed on unclamped, unlike in DOFillAmount; any limit is up to SetValue.
    return Snapped(Tweens::To<float>(slider, [slider] { return slider->Value(); },
                                     [slider](float v) { slider->SetValue(v); }, endValue, duration),
                   snapping);
}

} // namespace engine
