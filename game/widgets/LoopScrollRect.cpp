/*
 * Shows a long vertical list with a small set of row objects that are reused as it scrolls. Rows
 * move between a pool, `Items`, and the shown queue, `VisualItems`, which covers the indices from
 * StartIndex up to but not including LastIndex. RefreshScrollView must come first: it measures a
 * row, sizes the content and fills the pool. After that Recycle does the work, driven by Update in
 * normal scrolling and by MoveTo during a glide.
 */
#include "game/widgets/LoopScrollRect.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/widgets/CircularScrollRect.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace game {

using engine::Object;
using engine::RectTransform;

float LoopScrollRectItem::Width() const
{
    const RectTransform* rect = RectTransform::Of(GetObject());
    return rect ? rect->Size().x : 0;
}

float LoopScrollRectItem::Height() const
{
    const RectTransform* rect = RectTransform::Of(GetObject());
    return rect ? rect->Size().y : 0;
}

// Empty here; PlaceRow calls it last, when the row's position and index are already set.
void LoopScrollRectItem::RefreshItem(int /*index*/) {}

void LoopScrollRect::Awake()
{
    if (!ScrollRect)
        ScrollRect = GetComponent<engine::ScrollRect>();
}

RectTransform* LoopScrollRect::Content() const { return ScrollRect ? ScrollRect->Content() : nullptr; }

float LoopScrollRect::ViewHeight() const
{
    const RectTransform* view = ScrollRect ? ScrollRect->Viewport() : nullptr;
    return view ? view->Size().y : 0;
}

LoopScrollRectItem* LoopScrollRect::MakeRow()
{
    RectTransform* content = Content();
    Object* object = nullptr;
    try {
        // No template, a failed instantiation and a template without the row component all end in
        // a null result; in the last case the object just made is destroyed.
        object = ItemCell ? engine::Resources::Instantiate(ItemCell, content ? content->GetObject() : nullptr)
                          : nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error("LoopScrollRect on {}: the row template failed: {}", GetObject()->Name(), e.what());
    }
    auto* row = object ? object->GetComponent<LoopScrollRectItem>() : nullptr;
    if (!row) {
        engine::Log::Error("LoopScrollRect on {}: the row template has no LoopScrollRectItem", GetObject()->Name());
        if (object)
            Object::Destroy(object);
        return nullptr;
    }
    PinToTopLeft(RectTransform::Of(object));
    object->SetActive(false);
    return row;
}

LoopScrollRectItem* LoopScrollRect::TakeRow()
{
    // Entries whose row no longer exists are dropped on the way to one that does.
    while (!Items.empty()) {
        LoopScrollRectItem* row = Items.back().Get();
        Items.pop_back();
        if (row) {
            row->GetObject()->SetActive(true);
            return row;
        }
    }
    engine::Log::Warning("没有元素了");
    return nullptr;
}

void LoopScrollRect::ReturnRow(LoopScrollRectItem* row)
{
    if (!row)
        return;
    row->m_Index = -1;
    row->GetObject()->SetActive(false);
    Items.emplace_back(row);
}

void LoopScrollRect::ReturnAll()
{
    for (auto& row : VisualItems)
        ReturnRow(row.Get());
    VisualItems.clear();
}

void LoopScrollRect::PlaceRow(LoopScrollRectItem* row, int index)
{
    // Rows are pinned to the top left, where y grows upwards, so the distance from the top is
    // negated.
    if (RectTransform* rect = RectTransform::Of(row->GetObject()))
        rect->SetAnchoredPosition({0, -RowTop(index)});
    row->m_Index = index;
    row->RefreshItem(index);
}

void LoopScrollRect::RefreshScrollView(int Index, int Count)
{
    if (Index < 0 || Index >= Count)
        return;
    RectTransform* content = Content();
    if (!content) {
        engine::Log::Error("LoopScrollRect on {}: no scroll view with a content", GetObject()->Name());
        return;
    }
    PinToTopLeft(content);
    // Brings the shown rows back first, so the pool holds them all when it is measured and brought
    // to size below. An empty pool gets one row, purely to learn the height.
    ReturnAll();
    if (Items.empty()) {
        LoopScrollRectItem* probe = MakeRow();
        if (!probe)
            return;
        Items.emplace_back(probe);
    }
    m_RowHeight = Items.back()->Height();
    ItemsHeight = m_RowHeight + Spacing;
    DataCount = Count;

    // The spacing after the last row is taken off: 10 rows of 100 with spacing 10 and no padding
    // make 1090.
    TotalHeight = static_cast<float>(Count) * ItemsHeight - Spacing + Top + Bottom;
    TotalWidth = content->Size().x;
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, TotalHeight);
    // One row more than fits, because a scrolled view can cut a row at both ends. A view of 500
    // with a row step of 110 gives 5 + 1 = 6.
    VisualNums = ItemsHeight > 0 ? static_cast<int>(std::ceil(ViewHeight() / ItemsHeight)) + 1 : 1;

    while (static_cast<int>(Items.size()) < VisualNums) {
        LoopScrollRectItem* row = MakeRow();
        if (!row)
            break;
        Items.emplace_back(row);
    }
    while (static_cast<int>(Items.size()) > VisualNums) {
        if (LoopScrollRectItem* row = Items.back().Get())
            Object::Destroy(row->GetObject());
        Items.pop_back();
    }

    // Keeps Update from recycling until the end of this frame. The earlier follow routine is
    // stopped, or it could switch the flag back on too soon.
    IsData = false;
    RefreshItemByIndex(Index);
    StopRoutine(m_Follow);
    m_Follow = StartRoutine(FollowFromNextFrame());
}

engine::Routine LoopScrollRect::FollowFromNextFrame()
{
    co_await engine::WaitForEndOfFrame{};
    IsData = true;
}

float LoopScrollRect::TargetOffset(int index) const
{
    int top = index;
    // Moves the target up so the row sits near the middle: with 6 rows, index 10 puts row 8 at the
    // top. The clamp below keeps rows near either end from scrolling the content past its edge,
    // and gives 0 when everything fits.
    if (CurShowPlace == ShowPlaceType::Center)
        top = index - (VisualNums / 2 - 1);
    const float range = std::max(0.0f, TotalHeight - ViewHeight());
    return std::clamp(ItemsHeight * static_cast<float>(top), 0.0f, range);
}

void LoopScrollRect::RefreshItemByIndex(int index)
{
    RectTransform* content = Content();
    if (!content || DataCount <= 0 || ItemsHeight <= 0)
        return;
    index = std::clamp(index, 0, DataCount - 1);
    const float offset = TargetOffset(index);
    content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
    // With the queue emptied, Recycle places every visible row afresh, so rows that stay in view
    // are refilled as well.
    ReturnAll();
    Recycle();
}

void LoopScrollRect::Recycle()
{
    const RectTransform* content = Content();
    if (!content || ItemsHeight <= 0)
        return;
    const float y = content->AnchoredPosition().y;
    const float bottom = y + ViewHeight();
    const auto visible = [&](int i) { return RowTop(i) + m_RowHeight > y && RowTop(i) < bottom; };

    // Rows that left the view go back before new ones are taken, so the pool can supply them. Each
    // change to the queue is matched by one step of StartIndex or LastIndex; the two must stay in
    // step.
    while (!VisualItems.empty() && !visible(StartIndex)) {
        ReturnRow(VisualItems.front().Get());
        VisualItems.pop_front();
        ++StartIndex;
    }
    while (!VisualItems.empty() && !visible(LastIndex - 1)) {
        ReturnRow(VisualItems.back().Get());
        VisualItems.pop_back();
        --LastIndex;
    }
    if (VisualItems.empty()) {
        // Nothing shown (a new layout, or a jump past every shown row): start from the first row whose bottom is
        // below the view's top.
        const int first = static_cast<int>(std::floor((y - Top - m_RowHeight) / ItemsHeight)) + 1;
        StartIndex = std::clamp(first, 0, DataCount);
        LastIndex = StartIndex;
    }
    // The index moves only once a row was obtained, so an empty pool leaves the range matching the
    // queue and a later call can go on from there.
    while (StartIndex > 0 && visible(StartIndex - 1)) {
        LoopScrollRectItem* row = TakeRow();
        if (!row)
            break;
        --StartIndex;
        PlaceRow(row, StartIndex);
        VisualItems.emplace_front(row);
    }
    while (LastIndex < DataCount && visible(LastIndex)) {
        LoopScrollRectItem* row = TakeRow();
        if (!row)
            break;
        PlaceRow(row, LastIndex);
        VisualItems.emplace_back(row);
        ++LastIndex;
    }
}

void LoopScrollRect::Update()
{
    // A glide recycles after each of its own steps, so it is left out here.
    if (IsData && !m_Glide.Running())
        Recycle();
}

void LoopScrollRect::MoveToItemByIndex(int index, float delay)
{
    if (DataCount <= 0)
        return;
    index = std::clamp(index, 0, DataCount - 1);
    // An earlier glide is stopped first, or two routines would set the content's position in turn.
    m_Glide.Stop(*this, m_Coroutine);
    // Written as a negation so that NaN also jumps straight to the row; an infinite time would
    // never arrive.
    if (!(delay > 0) || !std::isfinite(delay)) {
        RefreshItemByIndex(index);
        return;
    }
    m_Coroutine = StartRoutine(MoveTo(TargetOffset(index), delay));
}

engine::Routine LoopScrollRect::MoveTo(float target, float delay)
{
    m_Glide.Begin(ScrollRect.Get());
    RectTransform* content = Content();
    const float start = content ? content->AnchoredPosition().y : 0;
    float elapsed = 0;
    while (elapsed < delay) {
        co_await engine::NextFrame{};
        // Fetched again after each wait, as the content may have gone meanwhile. The fraction is
        // capped at 1, so a last step that overshoots the time lands on the target.
        content = Content();
        if (!content)
            break;
        elapsed += engine::Time::DeltaTime();
        const float y = engine::Lerp(start, target, std::min(elapsed / delay, 1.0f));
        content->SetAnchoredPosition({content->AnchoredPosition().x, y});
        Recycle();
    }
    m_Glide.End();
}

// Update skips recycling while a glide counts as running, so one cut short by disabling has to be
// ended here.
void LoopScrollRect::OnDisable() { m_Glide.Stop(*this, m_Coroutine); }

} // namespace game
