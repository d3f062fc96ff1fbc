/*
 * Adds one open cell to the circular list by overriding the base class's position, content size
 * and range calculations. They all read the same state, the expand flag and the open index, so
 * that state has to change before anything is laid out. A click settles the flag, then
 * ShowExpandCell sets the index, resizes the content, and moves, recycles or creates each cell.
 */
#include "game/widgets/ExpandCircularScrollRect.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

#include <algorithm>

namespace game {

using engine::Vector3;

void ExpandCircularScrollRect::Init(ExpandCallback callback)
{
    m_Row = 1;
    m_FunCallback = std::move(callback);
    OnInit();
}

void ExpandCircularScrollRect::ShowList(int num, int index, bool isOpen, int IndexNotCanOpen)
{
    if (num <= 0)
        return;
    index = std::clamp(index, 0, num - 1);
    m_IndexNotCanOpen = IndexNotCanOpen;
    // The open state is set ahead of the base call, so that overrides reached from there already
    // see it.
    if (index != m_IndexNotCanOpen) {
        m_IsExpand = isOpen;
        if (isOpen)
            m_CurOpenIndex = index;
    }
    CircularScrollRect::ShowList(num, index);
}

void ExpandCircularScrollRect::OnClickCell(int Index, bool isExpand)
{
    if (Index == m_IndexNotCanOpen)
        return;
    // With no cell opened so far the click toggles the flag. With the list closed it opens the
    // clicked cell, even the one that was open last. On the open cell the caller's `isExpand`
    // decides.
    if (m_CurOpenIndex == -1)
        m_IsExpand = !m_IsExpand;
    else if (!m_IsExpand)
        m_IsExpand = true;
    else if (m_CurOpenIndex == Index)
        m_IsExpand = isExpand;
    // A click on another cell while one is open moves the tip there.
    ShowExpandCell(Index);
}

void ExpandCircularScrollRect::ShowExpandCell(int Index)
{
    if (Index < 0 || Index >= static_cast<int>(m_CellInfos.size()) || !m_CellInfos[static_cast<size_t>(Index)].obj)
        return;
    // Kept before it is overwritten, because both the cell that closes and the one that opens get
    // the animated callback below. The new index must be in place before the size and the
    // positions are calculated.
    const int last = m_CurOpenIndex;
    m_CurOpenIndex = Index;
    CulContentSize(m_MaxCount);
    for (CellInfo& info : m_CellInfos) {
        info.pos = CulCellPosition(info.Index);
        engine::Object* cell = info.obj.Get();
        if (IsOutRange(AxisPosition(info.pos), info.Index)) {
            if (cell) {
                SetPoolsObj(cell);
                info.obj.Reset();
            }
            continue;
        }
        // A cell coming into view is placed directly and filled, while one already shown glides.
        // If the new cell is also the open one, it gets a second, animated callback after its
        // fill.
        if (!cell) {
            cell = GetPoolsObj();
            if (!cell)
                continue;
            PlaceCell(info, cell);
            FuncCallback(info, false, true);
        } else {
            engine::DOAnchorPos(engine::RectTransform::Of(cell), info.pos.XY(), 0.3f);
        }
        if (info.Index == last || info.Index == Index)
            FuncCallback(info, true, false);
    }
}

Vector3 ExpandCircularScrollRect::CulCellPosition(int i) const
{
    Vector3 pos = CircularScrollRect::CulCellPosition(i);
    // The open cell itself stays put; the shift starts with the one after it.
    if (Expanded() && i >= m_CurOpenIndex + 1) {
        if (m_Direction == e_Direction::Vertical)
            pos.y -= Push();
        else
            pos.x += Push();
    }
    return pos;
}

void ExpandCircularScrollRect::CulContentSize(int num)
{
    CircularScrollRect::CulContentSize(num);
    engine::RectTransform* content = ContentRect();
    if (!content || !Expanded())
        return;
    // The cells after the open one move by Push(), so the content grows by at least that much: it then ends at or
    // below the last cell's bottom plus the bottom padding, whichever cell is open.
    const int row = std::max(1, m_Row);
    const int lines = (num + row - 1) / row;
    // Push() is the larger when the tip spacing exceeds the cell spacing. With cells of 100,
    // spacing 10, a tip of 50 and tip spacing 5, Push() is 50 and the extra is 55, so 4 cells
    // without padding need 4 * 110 + 55 = 495.
    const float extra = std::max(m_ExpandTipsHeight + m_TipsSpacing, Push());
    if (m_Direction == e_Direction::Vertical)
        m_ContentHeight = std::max((m_Spacing + m_CellObjectHeight) * lines + Top + Bottom + extra, m_PlaneHeight);
    else
        m_ContentWidth = std::max((m_Spacing + m_CellObjectWidth) * lines + Top + Bottom + extra, m_PlaneWidth);
    content->SetSizeDelta({m_ContentWidth, m_ContentHeight});
}

bool ExpandCircularScrollRect::IsOutRange(float pos, int index) const
{
    const engine::RectTransform* content = ContentRect();
    const engine::Vector2 p = content ? content->AnchoredPosition() : engine::Vector2{};
    // The open cell reaches down (or right) over its tip.
    const float tip = Expanded() && index == m_CurOpenIndex ? m_ExpandTipsHeight + 2 * m_TipsSpacing : 0;
    if (m_Direction == e_Direction::Vertical)
        return p.y + pos > m_CellObjectHeight + tip || p.y + pos < -m_PlaneHeight;
    return p.x + pos < -(m_CellObjectWidth + tip) || p.x + pos > m_PlaneWidth;
}

void ExpandCircularScrollRect::FuncCallback(CellInfo& info, bool isShowAni, bool needInit)
{
    // The callback takes `needInit` before the animate flag, the reverse of this method's own
    // parameters.
    if (m_FunCallback && info.obj)
        m_FunCallback(info.obj.Get(), info.Index, needInit, Expanded() && info.Index == m_CurOpenIndex, isShowAni);
}

} // namespace game
