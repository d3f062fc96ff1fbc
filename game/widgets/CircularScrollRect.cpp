/*
 * Shows a long list or grid with few cell objects by giving cells to the items in view. Init
 * measures the cell, the content and the visible area; ShowList then sizes and places the content
 * and gives each item a fixed place in it. Scroll changes and glide steps both lead to
 * UpdateCheck, which returns cells that left the view to poolsObj and takes cells for items that
 * came in, filling them through the callback.
 */
#include "game/widgets/CircularScrollRect.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace game {

using engine::Object;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

void PinToTopLeft(RectTransform* rect)
{
    if (!rect)
        return;
    rect->SetPivot({0, 1});
    // The size is read first because a size delta is relative to the anchors. A rect stretched
    // over a parent 300 wide with delta -20 is 280 wide; once its anchors meet, the delta has to
    // be 280 itself.
    const Vector2 size = rect->Size();
    constexpr float kNear = 0.00001f;
    const auto near = [](Vector2 a) { return std::fabs(a.x) < kNear && std::fabs(a.y - 1) < kNear; };
    if (!(near(rect->AnchorMin()) && near(rect->AnchorMax()))) {
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetSizeDelta(size);
    }
}

CircularScrollRect::~CircularScrollRect() = default;

void CircularScrollRect::Init(FillCallback callback)
{
    m_FunCallback = std::move(callback);
    OnInit();
}

// m_isInited is set at the very end, so a set-up that failed is tried again by the next call.
void CircularScrollRect::OnInit()
{
    if (m_isInited)
        return;
    m_ScrollRect = GetComponent<engine::ScrollRect>();
    RectTransform* content = m_ScrollRect ? m_ScrollRect->Content() : nullptr;
    if (!content) {
        engine::Log::Error("CircularScrollRect on {}: no scroll view with a content", GetObject()->Name());
        return;
    }
    if (!m_CellGameObject) {
        engine::Log::Error("CircularScrollRect on {}: no cell template", GetObject()->Name());
        return;
    }
    Object* cell = nullptr;
    try {
        cell = engine::Resources::Instantiate(m_CellGameObject, content->GetObject());
    } catch (const std::exception& e) {
        engine::Log::Error("CircularScrollRect on {}: the cell template failed: {}", GetObject()->Name(), e.what());
    }
    RectTransform* cellRect = RectTransform::Of(cell);
    if (!cellRect) {
        engine::Log::Error("CircularScrollRect on {}: the cell template has no rect", GetObject()->Name());
        if (cell)
            Object::Destroy(cell);
        return;
    }
    m_Content = content->GetObject();

    // The built cell stays as the hidden template, so the sizes read here are those of every cell.
    m_CellTemplate = cell;
    cell->SetName("template");
    // This object serves for measuring; GetPoolsObj builds new cells from m_CellGameObject, not
    // from it.
    cell->SetActive(false);
    PinToTopLeft(cellRect);
    m_CellObjectWidth = cellRect->Size().x;
    m_CellObjectHeight = cellRect->Size().y;
    cellRect->SetAnchoredPosition({0, 0});

    const RectTransform* own = RectTransform::Of(GetObject());
    const Vector2 plane = own ? own->Size() : Vector2{};
    m_PlaneWidth = plane.x;
    m_PlaneHeight = plane.y;

    m_ContentWidth = content->Size().x;
    m_ContentHeight = content->Size().y;
    PinToTopLeft(content);

    // Drops listeners that others added to this scroll view too. The new one holds a Ref, so a
    // scroll event after the list is gone does nothing.
    m_ScrollRect->OnValueChanged().RemoveAllListeners();
    m_ScrollRect->OnValueChanged().AddListener([self = engine::Ref<CircularScrollRect>(this)](Vector2 v) {
        if (CircularScrollRect* me = self.Get())
            me->ScrollRectListener(v);
    });
    m_isInited = true;
}

RectTransform* CircularScrollRect::ContentRect() const { return RectTransform::Of(m_Content.Get()); }

Vector3 CircularScrollRect::CulCellPosition(int i) const
{
    const int row = std::max(1, m_Row);
    const int line = i / row;
    const int place = i % row;
    if (m_Direction == e_Direction::Vertical)
        return {place * (m_CellObjectWidth + m_Spacing), -(line * (m_CellObjectHeight + m_Spacing) + Top), 0};
    return {line * (m_CellObjectWidth + m_Spacing) + Top, -(place * (m_CellObjectHeight + m_Spacing)), 0};
}

void CircularScrollRect::CulContentSize(int num)
{
    RectTransform* content = ContentRect();
    if (!content)
        return;
    const int row = std::max(1, m_Row);
    const int lines = (num + row - 1) / row;
    const Vector2 current = content->Size();
    if (m_Direction == e_Direction::Vertical) {
        m_ContentWidth = current.x;
        // At least the visible height, so the limit CulContentPosition puts on the offset isn't
        // negative.
        m_ContentHeight = std::max((m_Spacing + m_CellObjectHeight) * lines + Top + Bottom, m_PlaneHeight);
    } else {
        m_ContentWidth = std::max((m_Spacing + m_CellObjectWidth) * lines + Top + Bottom, m_PlaneWidth);
        m_ContentHeight = current.y;
    }
    content->SetSizeDelta({m_ContentWidth, m_ContentHeight});
}

// Offsets are positive in a vertical list and negative in a horizontal one, as the content hangs
// from its top-left corner. With one column and a line pitch of 90, vertical index 5 gives 4 * 90
// = 360, limited so that the list doesn't scroll past its end.
Vector2 CircularScrollRect::CulContentPosition(int index) const
{
    if (index <= 0)
        return {0, 0};
    const int row = std::max(1, m_Row);
    if (m_Direction == e_Direction::Vertical) {
        // The line before the item's line is at the top.
        const float offset = static_cast<float>((index - 1) / row) * (m_CellObjectHeight + m_Spacing);
        return {0, std::min(offset, m_ContentHeight - m_PlaneHeight)};
    }
    const float offset = static_cast<float>(index / row) * (m_CellObjectWidth + m_Spacing);
    return {-std::min(offset, m_ContentWidth - m_PlaneWidth), 0};
}

// pos is the cell's top or left edge. With cells 80 high, a view of 300 and the content at y 200,
// a cell at -119 is out (81 > 80) and one at -120 is in; at the lower end -500 is in and -501 out.
// A cell that just touches the edge thus counts as visible.
bool CircularScrollRect::IsOutRange(float pos, int /*index*/) const
{
    const Vector2 p = ContentRect() ? ContentRect()->AnchoredPosition() : Vector2{};
    if (m_Direction == e_Direction::Vertical)
        return p.y + pos > m_CellObjectHeight || p.y + pos < -m_PlaneHeight;
    return p.x + pos < -m_CellObjectWidth || p.x + pos > m_PlaneWidth;
}

float CircularScrollRect::AxisPosition(const Vector3& pos) const
{
    return m_Direction == e_Direction::Vertical ? pos.y : pos.x;
}

// Takes the cell pooled last, or builds one when the pool has none left. A null return leaves the
// item without a cell, and the next UpdateCheck tries again if it is in range.
Object* CircularScrollRect::GetPoolsObj()
{
    Object* cell = nullptr;
    while (!cell && !poolsObj.empty()) {
        cell = poolsObj.back().Get(); // a pooled cell destroyed from outside is skipped
        poolsObj.pop_back();
    }
    Object* content = m_Content.Get();
    if (!cell) {
        try {
            cell = engine::Resources::Instantiate(m_CellGameObject, content);
        } catch (const std::exception& e) {
            engine::Log::Error("CircularScrollRect on {}: the cell template failed: {}", GetObject()->Name(),
                               e.what());
            return nullptr;
        }
        if (auto* rect = RectTransform::Of(cell)) {
            PinToTopLeft(rect);
            rect->SetSizeDelta({m_CellObjectWidth, m_CellObjectHeight});
        }
    }
    if (!cell)
        return nullptr;
    if (cell->Parent() != content)
        cell->SetParent(content, false);
    cell->GetTransform()->SetLocalScale({1, 1, 1});
    cell->GetTransform()->SetLocalPosition({0, 0, 0});
    cell->SetActive(true);
    return cell;
}

// Doesn't clear the entry that held the cell; callers reset or discard that entry, or two items
// would share one cell.
void CircularScrollRect::SetPoolsObj(Object* cell)
{
    if (!cell)
        return;
    // A move still running (the expanding list's) would drag the cell once it serves another item.
    engine::Tweens::Kill(cell->GetTransform());
    poolsObj.emplace_back(cell);
    cell->SetActive(false);
}

void CircularScrollRect::PlaceCell(CellInfo& info, Object* cell)
{
    engine::Tweens::Kill(cell->GetTransform());
    if (auto* rect = RectTransform::Of(cell))
        rect->SetAnchoredPosition3D(info.pos);
    else
        cell->GetTransform()->SetLocalPosition(info.pos);
    cell->SetName(std::to_string(info.Index));
    cell->SetActive(true);
    info.obj = cell;
}

// Relies on ascending calls after ShowList has set both to -1. UpdateCheck doesn't call it, so the
// two tell what ShowList placed, not what is visible after scrolling.
void CircularScrollRect::CountShown(int index)
{
    if (m_MinIndex == -1)
        m_MinIndex = index;
    m_MaxIndex = index;
}

void CircularScrollRect::FuncCallback(CellInfo& info, bool /*isShowAni*/, bool /*needInit*/)
{
    if (m_FunCallback && info.obj)
        m_FunCallback(info.obj.Get(), info.Index);
}

void CircularScrollRect::ShowList(int num, int index)
{
    if (num < 1)
        return;
    if (!m_isInited) {
        engine::Log::Warning("CircularScrollRect on {}: ShowList before Init", GetObject()->Name());
        return;
    }
    m_MinIndex = -1;
    m_MaxIndex = -1;
    // Size first, since the position is limited by it; both before the loop, since IsOutRange
    // reads the content's position.
    CulContentSize(num);
    ContentRect()->SetAnchoredPosition(CulContentPosition(std::clamp(index, 0, num - 1)));

    const int previous = static_cast<int>(m_CellInfos.size());
    // The number of leading entries that carry over. From 10 items to 6 it is 6, and entries 6 to
    // 9 go to the pool before the loop asks for cells; from 6 to 10 it is 6 again, and items 6 to
    // 9 are laid out anew.
    const int reuse = !m_IsInited || m_IsClearList ? 0 : std::min(num, m_MaxCount);
    for (int i = reuse; i < previous; ++i)
        if (Object* cell = m_CellInfos[static_cast<size_t>(i)].obj.Get())
            SetPoolsObj(cell);

    std::vector<CellInfo> old = std::move(m_CellInfos);
    m_CellInfos.assign(static_cast<size_t>(num), CellInfo{});
    for (int i = 0; i < num; ++i) {
        CellInfo& info = m_CellInfos[static_cast<size_t>(i)];
        if (i >= reuse) {
            info.pos = CulCellPosition(i);
            info.Index = i;
            if (IsOutRange(AxisPosition(info.pos), i))
                continue;
            Object* cell = GetPoolsObj();
            if (!cell)
                continue;
            PlaceCell(info, cell);
            CountShown(i);
            FuncCallback(info, false, true);
            continue;
        }
        // A carried-over entry keeps its old place, so a changed spacing, m_Row or Top reaches it
        // when m_IsClearList is set.
        info = old[static_cast<size_t>(i)];
        if (IsOutRange(AxisPosition(info.pos), info.Index)) {
            if (Object* cell = info.obj.Get())
                SetPoolsObj(cell);
            info.obj.Reset();
            continue;
        }
        Object* cell = info.obj.Get();
        const bool needInit = cell == nullptr;
        if (!cell)
            cell = GetPoolsObj();
        if (!cell)
            continue;
        PlaceCell(info, cell);
        CountShown(i);
        FuncCallback(info, false, needInit);
    }
    m_MaxCount = num;
    m_IsInited = true;
}

void CircularScrollRect::UpdateList()
{
    for (CellInfo& info : m_CellInfos)
        if (info.obj && !IsOutRange(AxisPosition(info.pos), info.Index))
            FuncCallback(info, false, false);
}

// UpdateCell(3) refreshes entry 2, and the callback gets 2.
void CircularScrollRect::UpdateCell(int index)
{
    const int at = index - 1;
    if (at < 0 || at >= static_cast<int>(m_CellInfos.size()))
        return;
    CellInfo& info = m_CellInfos[static_cast<size_t>(at)];
    if (info.obj && !IsOutRange(AxisPosition(info.pos), info.Index))
        FuncCallback(info, false, false);
}

void CircularScrollRect::ScrollRectListener(Vector2 /*value*/) { UpdateCheck(); }

// One pass in index order: scrolling towards the end, cells freed at the start are there for later
// items. Scrolling back, early items ask before late ones have given theirs up, so the pool can
// run dry and a further cell is built.
void CircularScrollRect::UpdateCheck()
{
    for (CellInfo& info : m_CellInfos) {
        const bool out = IsOutRange(AxisPosition(info.pos), info.Index);
        Object* cell = info.obj.Get();
        if (out && cell) {
            SetPoolsObj(cell);
            info.obj.Reset();
        } else if (!out && !cell) {
            cell = GetPoolsObj();
            if (!cell)
                continue;
            PlaceCell(info, cell);
            FuncCallback(info, false, true);
        }
    }
}

void CircularScrollRect::TweenMoveToPos(int index, float delayTime)
{
    if (!m_isInited)
        return;
    const Vector2 target = CulContentPosition(index);
    // A glide time that never runs out would keep the scroll view off for ever: such a glide jumps.
    if (!std::isfinite(delayTime))
        delayTime = 0;
    m_Glide.Stop(*this, m_Coroutine);
    m_Coroutine = StartRoutine(Glide(target, delayTime));
}

engine::Routine CircularScrollRect::Glide(Vector2 target, float delayTime)
{
    m_Glide.Begin(m_ScrollRect.Get());
    float elapsed = 0;
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        RectTransform* content = ContentRect();
        if (!content)
            break;
        elapsed += engine::Time::DeltaTime();
        // A time of 0 or less ends here on the first frame, before the division below.
        if (elapsed >= delayTime) {
            content->SetAnchoredPosition(target);
            UpdateCheck();
            break;
        }
        // Each step takes a share of what is left, not of the whole way: over 1 second at 0.25 a
        // frame, the glide has covered 0.25, 0.625 and about 0.906 of the distance, then lands on
        // the target.
        content->SetAnchoredPosition(Vector2::Lerp(content->AnchoredPosition(), target,
                                                   std::min(elapsed / delayTime, 1.0f)));
        UpdateCheck();
    }
    m_Glide.End();
}

// Ends a glide under way with the same Stop that precedes a new one.
void CircularScrollRect::OnDisable() { m_Glide.Stop(*this, m_Coroutine); }

} // namespace game
