/*
 * Moves a content rect against a viewport rect from two sources: drag events, which place it
 * relative to where the drag began, and LateUpdate, which springs, glides or clamps it while no
 * drag is running. Both rely on UpdateBounds, which caches the two boxes in viewport units, and on
 * CalculateOffset, which reads that cache, so the bounds must be fresh before an offset is asked
 * for. During a drag LateUpdate leaves the position alone and, with inertia on, samples the
 * velocity that carries the content on afterwards. It ends by comparing with the previous frame to
 * decide whether listeners are told.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.XMin() : r.YMin(); }
float Max(const Rect& r, int axis) { return axis == 0 ? r.XMax() : r.YMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// How far content pulled `overStretch` past the edge of a view of `viewSize` actually moves.
float RubberDelta(float overStretch, float viewSize)
{
    if (viewSize <= 0)
        return 0;
    const float pulled = std::fabs(overStretch);
    // Keeps the sign of the pull and approaches viewSize as the pull grows: 100 in a view of 550
    // gives (1 - 1 / 1.1) * 550 = 50.
    return (1 - 1 / (pulled * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` with the given smooth time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 for any non-negative step, so a long frame
    // cannot make the spring diverge.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that reaches or passes the target from the side it started on ends exactly there, at
    // rest, which rules out oscillation.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

} // namespace

RectTransform* ScrollRect::Content() const { return RectTransform::Of(m_ContentObject.Get()); }

void ScrollRect::SetContent(RectTransform* content) { m_ContentObject = content ? content->GetObject() : nullptr; }

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* viewport = RectTransform::Of(m_ViewportObject.Get()))
        return viewport;
    return RectTransform::Of(GetObject());
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    m_ViewportObject = viewport ? viewport->GetObject() : nullptr;
}

// Dropping the last snapshot makes the first LateUpdate after enabling record the state without
// raising the event.
void ScrollRect::OnEnable() { m_HasPrev = false; }

void ScrollRect::OnDisable()
{
    // Drag events that still arrive after re-enabling are ignored until a new OnBeginDrag.
    m_Dragging = false;
    m_Velocity = {};
}

void ScrollRect::UpdateBounds() const
{
    const RectTransform* viewport = Viewport();
    const RectTransform* content = Content();
    m_ViewBounds = viewport ? viewport->GetRect() : Rect{};
    if (!viewport || !content) {
        m_ContentBounds = {};
        return;
    }
    const Matrix toViewport = viewport->WorldToLocal();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    const auto corners = content->WorldCorners();
    // Boxing the transformed corners takes the content's scale and rotation into account. The
    // first corner seeds the box; starting from zero would always include the viewport's origin.
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 p = toViewport.MultiplyPoint(corners[i]);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    Rect bounds{minX, minY, maxX - minX, maxY - minY};
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Size(m_ViewBounds, axis) - Size(bounds, axis);
        if (excess <= 0)
            continue;
        // Content 60 wide in a view of 100 with pivot 0.5 has an excess of 40: the box moves 20 to
        // the left and becomes 100 wide, so it can be compared with the view edge by edge.
        const float shift = excess * Get(pivot, axis);
        if (axis == 0) {
            bounds.x -= shift;
            bounds.width += excess;
        } else {
            bounds.y -= shift;
            bounds.height += excess;
        }
    }
    m_ContentBounds = bounds;
}

Rect ScrollRect::ContentBounds() const
{
    UpdateBounds();
    return m_ContentBounds;
}

Rect ScrollRect::ViewBounds() const
{
    UpdateBounds();
    return m_ViewBounds;
}

// Returns the correction that brings the content back to the view's edge if it were first moved by
// `delta`; zero means no gap on that axis, or a locked axis. With a view of 0 to 100 and content
// of 10 to 310, x is -10. The small tolerance keeps rounding noise from counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const
{
    Vector2 offset;
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    const bool enabled[2] = {m_Horizontal, m_Vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis])
            continue;
        const float min = Min(m_ContentBounds, axis) + Get(delta, axis);
        const float max = Max(m_ContentBounds, axis) + Get(delta, axis);
        if (min > Min(m_ViewBounds, axis) + 0.001f)
            Put(offset, axis, Min(m_ViewBounds, axis) - min);
        else if (max < Max(m_ViewBounds, axis) - 0.001f)
            Put(offset, axis, Max(m_ViewBounds, axis) - max);
    }
    return offset;
}

bool ScrollRect::LocalPointInViewport(Vector2 screenPoint, Vector2& local) const
{
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport(), screenPoint, nullptr, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
        m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* content = Content();
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content)
        return;
    UpdateBounds();
    if (!LocalPointInViewport(eventData.position, m_PointerStartLocal))
        return;
    // The drag's fixed reference: OnDrag adds the pointer's whole travel to this position instead
    // of summing steps, so no error builds up and a pointer that returns brings the content back.
    m_ContentStartPosition = content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* content = Content();
    if (!m_Dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!LocalPointInViewport(eventData.position, local))
        return;
    UpdateBounds();
    const Vector2 pointerDelta = local - m_PointerStartLocal;
    Vector2 position = m_ContentStartPosition;
    if (m_Horizontal)
        position.x += pointerDelta.x;
    if (m_Vertical)
        position.y += pointerDelta.y;
    // The cached bounds describe the content where it is now, so the wanted position is passed as
    // a difference from it.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The position now sits on the edge. The offset points back inwards, so subtracting its
    // softened length lets the content out again: 100 past the edge of a 550 view ends up 50 past
    // it.
    if (m_MovementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, m_ViewBounds.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, m_ViewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
        m_Dragging = false;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = Content();
    if (!content)
        return;
    Vector2 current = content->AnchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    // Refreshing only after a real move keeps the cached boxes in step with the content, which the
    // change test at the end of LateUpdate depends on.
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = Content();
    if (!content)
        return;
    const float dt = Time::UnscaledDeltaTime();
    UpdateBounds();
    const Vector2 offset = CalculateOffset({});
    // Runs only when there is something to do: a gap to close or speed left over. A zero time step
    // is skipped, as nothing could move.
    if (dt > 0 && !m_Dragging && (!(offset == Vector2{}) || !(m_Velocity == Vector2{}))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_MovementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(m_Velocity, axis);
                const float current = Get(position, axis);
                // The spring starts from the current velocity, so a glide that crosses the edge
                // runs on into the stretch and turns back smoothly.
                Put(position, axis, SmoothDamp(current, current + Get(offset, axis), speed, m_Elasticity, dt));
                if (std::fabs(speed) < 1)
                    speed = 0;
                Put(m_Velocity, axis, speed);
            } else if (m_Inertia) {
                // Raising the rate to the time step makes the decay independent of frame rate: at
                // 0.135, a speed of 1000 is 135 after one second, however many frames that took.
                // Below 1 unit per second it snaps to zero, since the decay alone would never end.
                float speed = Get(m_Velocity, axis) * std::pow(m_DecelerationRate, dt);
                if (std::fabs(speed) < 1)
                    speed = 0;
                Put(m_Velocity, axis, speed);
                Put(position, axis, Get(position, axis) + speed * dt);
            } else {
                Put(m_Velocity, axis, 0);
            }
        }
        // Clamps the position before it is applied, so the content is not placed past the edge
        // even for one frame.
        if (m_MovementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        // m_PrevPosition is still the last frame's here, so this is the speed over one frame.
        // Blending smooths jitter: a step of 0.02 s takes 20% of the new value, and from 0.1 s on
        // it replaces the old one.
        const Vector2 newVelocity = (content->AnchoredPosition() - m_PrevPosition) / dt;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    // Compares the boxes as well as the position, so resizing the content or the viewport also
    // raises the event.
    const bool changed = !m_HasPrev || !(m_PrevPosition == content->AnchoredPosition()) ||
                         !(m_PrevContentBounds == m_ContentBounds) || !(m_PrevViewBounds == m_ViewBounds);
    if (changed) {
        const bool first = !m_HasPrev;
        // The snapshot is taken before listeners run, so a listener that moves the content is
        // noticed in the next frame.
        UpdatePrevData();
        if (!first)
            m_OnValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::UpdatePrevData()
{
    if (RectTransform* content = Content())
        m_PrevPosition = content->AnchoredPosition();
    m_PrevContentBounds = m_ContentBounds;
    m_PrevViewBounds = m_ViewBounds;
    m_HasPrev = true;
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    UpdateBounds();
    // With nothing hidden the division below would be by zero or nearly so, and the answer is just
    // one end or the other.
    if (m_ContentBounds.width <= m_ViewBounds.width + 0.001f)
        return m_ViewBounds.XMin() > m_ContentBounds.XMin() ? 1.0f : 0.0f;
    // The hidden part left of the view over all that is hidden: a view of 0 to 100 over content of
    // -50 to 250 gives 50 / 200 = 0.25.
    return (m_ViewBounds.XMin() - m_ContentBounds.XMin()) / (m_ContentBounds.width - m_ViewBounds.width);
}

float ScrollRect::VerticalNormalizedPosition() const
{
    UpdateBounds();
    if (m_ContentBounds.height <= m_ViewBounds.height + 0.001f)
        return m_ViewBounds.YMin() > m_ContentBounds.YMin() ? 1.0f : 0.0f;
    return (m_ViewBounds.YMin() - m_ContentBounds.YMin()) / (m_ContentBounds.height - m_ViewBounds.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = Content();
    if (!content)
        return;
    UpdateBounds();
    const float hidden = Size(m_ContentBounds, axis) - Size(m_ViewBounds, axis);
    // Inverts the getters: 0.25 with 200 hidden puts the content's low edge 50 below the view's.
    // The value is not clamped, so one outside 0 to 1 places the content past an edge.
    const float targetMin = Min(m_ViewBounds, axis) - value * hidden;
    const float delta = targetMin - Min(m_ContentBounds, axis);
    if (std::fabs(delta) > 0.01f) {
        Vector2 position = content->AnchoredPosition();
        Put(position, axis, Get(position, axis) + delta);
        // Written straight to the content, not through SetContentAnchoredPosition, so it also
        // works on an axis locked against dragging. The speed is cleared next, or a running glide
        // would carry the content away from the requested place.
        content->SetAnchoredPosition(position);
        Put(m_Velocity, axis, 0);
        UpdateBounds();
    }
}

} // namespace engine
