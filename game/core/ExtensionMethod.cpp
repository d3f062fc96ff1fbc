/*
 * Builds damped shakes and size tweens, delays calls, and sorts, measures and compares texts and
 * colours, holding no state between calls. The two position shakes share ShakeLocalAxis, while
 * DoShakeScale follows the same plan on its own: pause an empty sequence, read the resting value,
 * work out the leg time, append the legs, then play if asked. Sort takes its order from Compare,
 * which like Total measures texts after conversion to UTF-16. Helpers taking a pointer check it
 * for null before using it.
 */
#include "game/core/ExtensionMethod.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StringUtil.h"
#include "game/core/TimeManager.h"
#include "game/core/Timer.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};
constexpr const char* kMonthShortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
    "Nov", "Dec"};

// Takes `action` by value so that it lives in the coroutine's own frame; a reference would dangle
// once DelayToInvoke has returned and the wait is still running.
engine::Routine CallAfter(float time, std::function<void()> action)
{
    co_await engine::WaitForSeconds{time};
    if (action)
        action();
}

// The legs of a damped shake on one local axis.
engine::Sequence ShakeLocalAxis(engine::Transform* transform, float duration, float range, float weaken,
    std::function<void()> onComplete, bool needPlay, bool onY)
{
    engine::Sequence sequence = engine::Tweens::NewSequence();
    if (!transform)
        return sequence;
    // On the object, so the shake ends silently with it and a kill by target finds it.
    sequence.SetTarget(transform).Pause();
    // The rest position is read at the call, not when playing starts, so a sequence left paused
    // and played later still ends where the transform stood here.
    const engine::Vector3 start = transform->LocalPosition();
    const float rest = onY ? start.y : start.x;
    auto move = [&](float to, float time) {
        return onY ? engine::DOLocalMoveY(transform, to, time) : engine::DOLocalMoveX(transform, to, time);
    };
    // Each leg takes `weaken` of the swing before it; a factor of 1 or more would never settle.
    const bool damps = weaken > 0 && weaken < 1;
    if (!damps)
        engine::Log::Warning("ExtensionMethod: shake weaken {} is not between 0 and 1; shaking once", weaken);
    int legs = 1;
    // The count must match the loop below for the legs to fill `duration`. Range 10 with weaken
    // 0.5 gives ceil(3.32) + 1 = 5: the loop appends four legs (-5, 2.5, -1.25, 0.625), and the
    // two half legs make the fifth. A range of 0 is kept out because its logarithm is not finite,
    // and a swing below 1 is held at one leg by the max.
    if (damps && std::fabs(range) > 0)
        legs = std::max(1, static_cast<int>(std::ceil(std::log(std::fabs(range)) / std::log(1 / weaken))) + 1);
    const float leg = duration / static_cast<float>(legs);
    const float halfLeg = leg / 2;

    sequence.Append(move(rest + range, halfLeg));
    while (damps && std::fabs(range) > 1) {
        range *= -weaken;
        sequence.Append(move(rest + range, leg));
    }
    sequence.Append(move(rest, halfLeg));
    if (onComplete)
        sequence.OnComplete(std::move(onComplete));
    if (needPlay)
        sequence.Play();
    return sequence;
}

} // namespace

void ExtensionMethod::SafeSetActive(engine::Object* object, bool active)
{
    if (object && object->ActiveSelf() != active)
        object->SetActive(active);
}

engine::Sequence ExtensionMethod::DoShakeLocalPosX(engine::Transform* transform, float duration, float range,
    float weaken, std::function<void()> onComplete)
{
    return ShakeLocalAxis(transform, duration, range, weaken, std::move(onComplete), true, false);
}

engine::Sequence ExtensionMethod::DoShakeLocalPosY(engine::Transform* transform, float duration, float range,
    float weaken, std::function<void()> onComplete, bool needPlay)
{
    return ShakeLocalAxis(transform, duration, range, weaken, std::move(onComplete), needPlay, true);
}

engine::Sequence ExtensionMethod::DoShakeScale(engine::Transform* transform, float duration, float range,
    float weaken, std::function<void()> onComplete, bool needPlay)
{
    engine::Sequence sequence = engine::Tweens::NewSequence();
    if (!transform)
        return sequence;
    sequence.SetTarget(transform).Pause();
    // The pulse multiplies this scale, so an object that does not rest at 1 keeps its proportions
    // and returns to its own size.
    const engine::Vector3 rest = transform->LocalScale();
    // Each leg moves the pulse `weaken` closer to 1; without a positive step it would never settle.
    const bool damps = weaken > 0;
    if (!damps)
        engine::Log::Warning("ExtensionMethod: scale shake weaken {} is not above 0; pulsing once", weaken);
    int legs = 1;
    if (damps)
        legs = std::max(1, static_cast<int>(std::ceil((range - 1) / weaken)) + 1);
    const float leg = duration / static_cast<float>(legs);
    const float halfLeg = leg / 2;

    sequence.Append(engine::DOScale(transform, rest * range, halfLeg));
    while (damps && weaken <= std::fabs(1 - range)) {
        // Reflects the factor around 1, then steps it towards 1 from the side it landed on. Range
        // 1.5 with weaken 0.25 goes to 0.5 and then 0.75, next to 1.25 and then 1.0, where the
        // loop stops.
        range = 2 - range;
        range += range < 1 ? weaken : -weaken;
        sequence.Append(engine::DOScale(transform, rest * range, leg));
    }
    sequence.Append(engine::DOScale(transform, rest, halfLeg));
    if (onComplete)
        sequence.OnComplete(std::move(onComplete));
    if (needPlay)
        sequence.Play();
    return sequence;
}

engine::Tween ExtensionMethod::DOAnchorSize(engine::RectTransform* rect, engine::Vector2 targetSize, float time)
{
    if (!rect)
        return {};
    // The object is the target, so the tween stops with it; its rect transform is looked up on every step.
    engine::Object* object = rect->GetObject();
    return engine::Tweens::To<engine::Vector2>(
        object,
        [object] {
            // A missing rect transform reads as a zero size here and is skipped by the setter, so
            // losing it midway does not dereference null.
            const engine::RectTransform* current = engine::RectTransform::Of(object);
            return current ? current->SizeDelta() : engine::Vector2{};
        },
        [object](engine::Vector2 size) {
            if (engine::RectTransform* current = engine::RectTransform::Of(object))
                current->SetSizeDelta(size);
        },
        targetSize, time);
}

Timer* ExtensionMethod::CreateTimer(engine::Object* object)
{
    return object ? object->AddComponent<Timer>() : nullptr;
}

engine::RoutineHandle ExtensionMethod::DelayToInvoke(engine::Component* component, std::function<void()> action,
    float time)
{
    if (!component || !IsFiniteDuration(time, "DelayToInvoke"))
        return {};
    return component->StartRoutine(CallAfter(time, std::move(action)));
}

std::string ExtensionMethod::ToMonthString(const engine::DateTime& date, bool isSample)
{
    // Turns month 1 to 12 into index 0 to 11, so March is 2; the clamp keeps the index inside both
    // name tables.
    const int month = std::clamp(date.Month(), 1, 12) - 1;
    return isSample ? kMonthShortNames[month] : kMonthNames[month];
}

void ExtensionMethod::ClearTransformChild(engine::Transform* transform, bool checkActive)
{
    if (!transform)
        return;
    engine::Object* parent = transform->GetObject();
    // Going backwards keeps the indices still to visit valid even if a child leaves the list at
    // once. The test comes before the decrement, so the unsigned index does not wrap when there
    // are no children.
    for (size_t i = parent->ChildCount(); i-- > 0;) {
        engine::Object* child = parent->Child(i);
        if (!checkActive || child->ActiveSelf())
            engine::Object::Destroy(child);
    }
}

void ExtensionMethod::Sort(std::vector<std::string>& list, bool isForward)
{
    std::stable_sort(list.begin(), list.end(), [isForward](const std::string& a, const std::string& b) {
        const int order = Compare(a, b);
        // Descending order flips the strict test instead of negating it: equal texts must give
        // false in both directions, as std::stable_sort requires.
        return isForward ? order < 0 : order > 0;
    });
}

// Length decides before content, so "9" comes before "10" and "b" before "aa"; numbers written
// without leading zeros therefore sort by value.
int ExtensionMethod::Compare(std::string_view s1, std::string_view s2)
{
    const std::u16string a = StringUtil::ToUtf16(s1);
    const std::u16string b = StringUtil::ToUtf16(s2);
    if (a.size() != b.size())
        return a.size() > b.size() ? 1 : -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    return 0;
}

int ExtensionMethod::Total(const std::vector<std::string>& texts, bool addSpace)
{
    int total = 0;
    for (const std::string& text : texts)
        total += static_cast<int>(StringUtil::ToUtf16(text).size());
    // There is one blank fewer than there are texts: lengths 2, 3 and 4 total 9, or 11 with the
    // blanks.
    if (addSpace)
        total += static_cast<int>(texts.size()) - 1;
    return total;
}

bool ExtensionMethod::IsSameColor(engine::Color color, engine::Color otherColor)
{
    const float dr = color.r - otherColor.r;
    const float dg = color.g - otherColor.g;
    const float db = color.b - otherColor.b;
    const float da = color.a - otherColor.a;
    // This is the straight-line distance over four channels, so small differences add up: 0.003 in
    // both red and green gives about 0.0042, which is no longer the same colour.
    return std::sqrt(dr * dr + dg * dg + db * db + da * da) < 0.0039f;
}

} // namespace game
