#pragma once

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/widgets/ScrollGlide.h"

#include <deque>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

namespace game {

// A row of a LoopScrollRect. A row type derives from it and shows the data of an index in RefreshItem.
class LoopScrollRectItem : public engine::Component {
public:
    float Width() const;
    float Height() const;
    // Shows the data of `index`; the base shows nothing.
    virtual void RefreshItem(int index);
    // The data index the row shows, -1 while pooled.
    int Index() const { return m_Index; }

private:
    friend class LoopScrollRect;
    int m_Index = -1;
};

// A vertical list that recycles a small pool of rows: only the rows in view exist as shown rows, one more than
// fit in the view in all, and rows leaving the view at one end come back at the other with another data index.
// Rows are built from `ItemCell`, whose root carries a LoopScrollRectItem; all rows share its height.
class LoopScrollRect : public engine::Component {
public:
    enum class ShowPlaceType { Top, Center };

    // Shows `Count` rows of data from row `Index`; nothing unless 0 <= Index < Count.
    void RefreshScrollView(int Index, int Count);
    // Scrolls so that row `index` is at the top (with Center, in the middle) and shows the rows in view.
    void RefreshItemByIndex(int index);
    // Moves to row `index` linearly over `delay` seconds of game time (at once for 0), with the scroll view off
    // meanwhile.
    void MoveToItemByIndex(int index, float delay);

    const std::deque<engine::Ref<LoopScrollRectItem>>& Visible() const { return VisualItems; }
    int PooledCount() const { return static_cast<int>(Items.size()); }
    int GetVisualNums() const { return VisualNums; }
    int GetStartIndex() const { return StartIndex; }
    int GetLastIndex() const { return LastIndex; }
    float GetTotalHeight() const { return TotalHeight; }
    bool IsMoving() const { return m_Glide.Running(); }

    engine::TemplateBuilder ItemCell;
    engine::Ref<engine::ScrollRect> ScrollRect;
    float Spacing = 10;
    ShowPlaceType CurShowPlace = ShowPlaceType::Top;
    float Top = 0;
    float Bottom = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::RectTransform* Content() const;
    float ViewHeight() const;
    float RowTop(int index) const { return ItemsHeight * static_cast<float>(index) + Top; }
    float TargetOffset(int index) const;
    LoopScrollRectItem* MakeRow();
    LoopScrollRectItem* TakeRow();
    void ReturnRow(LoopScrollRectItem* row);
    void ReturnAll();
    void PlaceRow(LoopScrollRectItem* row, int index);
    // Rows out of view go back to the pool; rows coming into view are taken from it.
    void Recycle();
    engine::Routine FollowFromNextFrame();
    engine::Routine MoveTo(float target, float delay);

    std::vector<engine::Ref<LoopScrollRectItem>> Items;
    std::deque<engine::Ref<LoopScrollRectItem>> VisualItems;
    int DataCount = 0;
    float TotalHeight = 0;
    float TotalWidth = 0;
    // A row's height plus the spacing: the distance from one row's top to the next.
    float ItemsHeight = 0;
    float m_RowHeight = 0;
    int VisualNums = 0;
    bool IsData = false;
    int StartIndex = 0;
    int LastIndex = 0;
    // The move in progress, if any.
    ScrollGlide m_Glide;
    engine::RoutineHandle m_Coroutine;
    engine::RoutineHandle m_Follow;
};

} // namespace game
