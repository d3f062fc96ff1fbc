/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle inside
 * their parents. Changes go through Set, which clamps, stores, redraws and then notifies if asked.
 * Dragging runs the other way: UpdateDrag turns the pointer's place on the track into a fraction
 * and hands it to SetNormalizedValue. Press and drag handling builds on Selectable, whose handlers
 * must still run.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

RectTransform* Slider::FillRect() const { return RectTransform::Of(m_FillObject.Get()); }
RectTransform* Slider::HandleRect() const { return RectTransform::Of(m_HandleObject.Get()); }

void Slider::SetFillRect(RectTransform* rect)
{
    m_FillObject = rect ? rect->GetObject() : nullptr;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    m_HandleObject = rect ? rect->GetObject() : nullptr;
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction)
{
    m_Direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value)
{
    m_MinValue = value;
    // Refits the stored value to the new limits without telling listeners. The fit is permanent:
    // lowering the maximum from 10 to 5 turns 8 into 5, and raising it again leaves 5.
    Set(m_Value, false);
}

void Slider::SetMaxValue(float value)
{
    m_MaxValue = value;
    Set(m_Value, false);
}

void Slider::SetWholeNumbers(bool on)
{
    m_WholeNumbers = on;
    Set(m_Value, false);
}

float Slider::ClampValue(float value) const
{
    // std::clamp needs its low bound first, so the limits are ordered here; a minimum above the
    // maximum is allowed and simply runs the range backwards.
    float v = std::clamp(value, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
    if (m_WholeNumbers)
        v = std::round(v);
    return v;
}

float Slider::Value() const { return ClampValue(m_Value); }

float Slider::NormalizedValue() const
{
    // An empty range would divide by zero. A backwards one works, as both signs cancel: 7.5
    // between 10 and 0 is -2.5 / -10 = 0.25.
    if (m_MaxValue == m_MinValue)
        return 0;
    return Clamp01((Value() - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::SetNormalizedValue(float value) { SetValue(Lerp(m_MinValue, m_MaxValue, Clamp01(value))); }

void Slider::Set(float value, bool notify)
{
    const float clamped = ClampValue(value);
    const bool changed = clamped != m_Value;
    m_Value = clamped;
    // Redrawn even when the value is unchanged, because new limits move the same value to another
    // place. Listeners run last and so find the value and visuals up to date.
    UpdateVisuals();
    if (changed && notify)
        m_OnValueChanged.Invoke(clamped);
}

int Slider::Axis() const
{
    return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const
{
    return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    const int axis = Axis();
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = FillRect()) {
        Image* image = fill->GetObject()->GetComponent<Image>();
        // A filled image shows the value through its fill amount, so its anchors and the direction
        // are left alone.
        if (image && image->GetType() == Image::Type::Filled) {
            image->SetFillAmount(t);
        } else {
            // Only the slider's axis is changed. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to
            // 1 when reversed, with the handle at the inner end.
            fill->SetAnchorMin(set(fill->AnchorMin(), Reversed() ? 1 - t : 0));
            fill->SetAnchorMax(set(fill->AnchorMax(), Reversed() ? 1 : t));
        }
    }
    if (RectTransform* handle = HandleRect()) {
        const float at = Reversed() ? 1 - t : t;
        handle->SetAnchorMin(set(handle->AnchorMin(), at));
        handle->SetAnchorMax(set(handle->AnchorMax(), at));
    }
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    // Anchors are fractions of the parent, so the parent of the handle, or else of the fill, is
    // the length the pointer is measured along.
    RectTransform* track = HandleRect() ? HandleRect()->ParentRect() : FillRect() ? FillRect()->ParentRect() : nullptr;
    if (!track)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, nullptr, local))
        return;
    const Rect r = track->GetRect();
    const float size = Axis() == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    // The local point is relative to the pivot, so the rect's low edge is subtracted: on a centred
    // track 200 wide, 50 gives (50 + 100) / 200 = 0.75. Points beyond the ends count as the ends.
    const float t = Clamp01(((Axis() == 0 ? local.x - r.x : local.y - r.y)) / size);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    // A press moves the value to the pointer at once, before any drag.
    if (eventData.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(eventData);
}

// Without the threshold the handle follows the first small movement instead of lagging and then
// jumping.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

} // namespace engine
