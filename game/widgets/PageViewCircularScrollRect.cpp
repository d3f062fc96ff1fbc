/*
 * Showing a list spreads its pages evenly over 0 to 1, and aiming at a page picks one of those
 * values as the target. Update then eases the scroll view towards the target each frame, unless a
 * drag is on. Releasing a drag either keeps the target, so the content slides back, or moves it
 * one page along and fills that page's cell.
 */
#include "game/widgets/PageViewCircularScrollRect.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace game {

void PageViewCircularScrollRect::ShowList(int num, int index)
{
    // An empty list changes nothing: the earlier pages and target stay.
    if (num < 1)
        return;
    index = std::clamp(index, 0, num - 1);
    CircularScrollRect::ShowList(num, index);
    // Rebuilt for every show: a list shown again with fewer items has fewer pages.
    m_ListPageValue.assign(1, 0.0f);
    // Five items give 0, 0.25, 0.5, 0.75 and 1. A single item skips the loop, so the division by
    // num - 1 never meets zero.
    for (int k = 1; k < num; ++k)
        m_ListPageValue.push_back(static_cast<float>(k) / static_cast<float>(num - 1));
    AimAt(index);
}

void PageViewCircularScrollRect::AimAt(int index)
{
    index = std::clamp(index, 0, static_cast<int>(m_ListPageValue.size()) - 1);
    // Must come before m_NowIndex is overwritten; aiming at the current page again makes the two
    // equal.
    m_LastIndex = m_NowIndex;
    m_NowIndex = index;
    m_TargetPos = m_ListPageValue[static_cast<size_t>(index)];
}

void PageViewCircularScrollRect::SetToPageIndex(int index)
{
    AimAt(index);
    if (m_NowIndex < static_cast<int>(m_CellInfos.size()))
        FuncCallback(m_CellInfos[static_cast<size_t>(m_NowIndex)], false, false);
}

float PageViewCircularScrollRect::ListPosition() const
{
    const engine::ScrollRect* scroll = m_ScrollRect.Get();
    if (!scroll)
        return 0;
    // A vertical list starts at the top, where the normalised position is 1.
    return m_Direction == e_Direction::Horizontal ? scroll->HorizontalNormalizedPosition()
                                                   : 1 - scroll->VerticalNormalizedPosition();
}

void PageViewCircularScrollRect::SetListPosition(float value)
{
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    if (!scroll)
        return;
    if (m_Direction == e_Direction::Horizontal)
        scroll->SetHorizontalNormalizedPosition(value);
    else
        scroll->SetVerticalNormalizedPosition(1 - value);
}

void PageViewCircularScrollRect::Update()
{
    if (m_IsDrag || !m_IsInited)
        return;
    // At speed 5 a frame of 0.02 s covers a tenth of the remaining distance, so the glide slows as
    // it nears the page. The clamp keeps a long frame from overshooting.
    const float step = engine::Clamp01(engine::Time::DeltaTime() * m_SlideSpeed);
    const float now = ListPosition();
    if (now != m_TargetPos)
        SetListPosition(engine::Lerp(now, m_TargetPos, step));
}

void PageViewCircularScrollRect::OnBeginDrag(engine::PointerEventData& /*eventData*/)
{
    m_IsDrag = true;
    if (m_TouchStartCallback && m_NowIndex >= 0 && m_NowIndex < static_cast<int>(m_CellInfos.size())) {
        const CellInfo& info = m_CellInfos[static_cast<size_t>(m_NowIndex)];
        if (info.obj)
            m_TouchStartCallback(info.obj.Get(), info.Index);
    }
}

void PageViewCircularScrollRect::OnEndDrag(engine::PointerEventData& /*eventData*/)
{
    m_IsDrag = false;
    engine::ScrollRect* scroll = m_ScrollRect.Get();
    if (!scroll)
        return;
    // Content moving towards the list's end: left in a horizontal list, up in a vertical one.
    const engine::Vector2 v = scroll->Velocity();
    const float forward = m_Direction == e_Direction::Horizontal ? -v.x : v.y;
    // The page glide alone moves the content from here.
    scroll->StopMovement();
    if (std::fabs(forward) < kFlickSpeed)
        return;
    const int pages = static_cast<int>(m_ListPageValue.size());
    // On the last page a forward flick clamps back to the same page, so the cell is not filled
    // again.
    const int next = std::clamp(m_NowIndex + (forward > 0 ? 1 : -1), 0, pages - 1);
    if (next == m_NowIndex)
        return;
    AimAt(next);
    if (next < static_cast<int>(m_CellInfos.size()))
        FuncCallback(m_CellInfos[static_cast<size_t>(next)], false, false);
}

} // namespace game
