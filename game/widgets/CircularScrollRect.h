#pragma once

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/widgets/ScrollGlide.h"

#include <functional>
#include <vector>

namespace engine {
class Object;
class RectTransform;
class ScrollRect;
} // namespace engine

namespace game {

// One item of a pooled list: where its cell sits in the content, its cell while it is visible, and its index.
struct CellInfo {
    engine::Vector3 pos;
    engine::Ref<engine::Object> obj;
    int Index = 0;
};

// A long list or grid of equal cells on the scroll view of the same object that owns only as many cell objects as
// are visible: every item has a computed place in the content, and gets a cell (from a pool of idle cells, or
// built from the cell template) only while it lies in the visible area. The screen fills a cell through the
// callback with the cell object and the item's index, each time the cell is shown; cells are never destroyed by
// the list, only pooled, and live as children of the content. Positions are the content's and the cells' anchored
// positions, with the content and the cells hanging from their top-left corner.
//
// Set the cell template, direction, columns, spacing and paddings, then call Init once and ShowList as often as
// the data changes. The list variants (expandable, page view) replace the virtual steps.
class CircularScrollRect : public engine::Component {
public:
    enum class e_Direction { Horizontal = 0, Vertical = 1 };
    using FillCallback = std::function<void(engine::Object* cell, int index)>;

    ~CircularScrollRect() override;

    // Stores the fill callback and initialises the list.
    virtual void Init(FillCallback callback);
    // One-time set-up: reads the cell, view and content sizes and listens to the scroll view. Later calls do
    // nothing; a list without a scroll view, content or usable cell template logs why and stays unusable.
    virtual void OnInit();

    // Calls the fill callback again for every item that has a cell and is in range.
    virtual void UpdateList();
    // The same for one item, counted from 1; an index outside the list does nothing.
    void UpdateCell(int index);
    // Lays out `num` items and puts the content at item `index` (clamped into the list). Nothing for num < 1.
    virtual void ShowList(int num, int index);
    // Glides the content to item `index` over `delayTime` seconds of game time, with the scroll view off meanwhile.
    void TweenMoveToPos(int index, float delayTime);

    // The list's layout arithmetic, in content units.
    virtual engine::Vector3 CulCellPosition(int i) const;
    virtual engine::Vector2 CulContentPosition(int index) const;
    virtual void CulContentSize(int num);

    const std::vector<CellInfo>& CellInfos() const { return m_CellInfos; }
    int MinIndex() const { return m_MinIndex; }
    int MaxIndex() const { return m_MaxIndex; }
    int MaxCount() const { return m_MaxCount; }
    size_t PoolSize() const { return poolsObj.size(); }
    engine::RectTransform* ContentRect() const;

    float m_Spacing = 0;
    // The cell template; its pivot and anchors are moved to the top-left corner.
    engine::TemplateBuilder m_CellGameObject;
    int m_Row = 1;
    float Top = 0;
    float Bottom = 0;
    e_Direction m_Direction = e_Direction::Vertical;
    // When set, ShowList gives every previous cell back to the pool first.
    bool m_IsClearList = false;

protected:
    void OnDisable() override;

    // Fills an entry's cell; the flags are for the derived lists.
    virtual void FuncCallback(CellInfo& info, bool isShowAni, bool needInit);
    // The visibility check, run on every scroll change and glide step.
    virtual void ScrollRectListener(engine::Vector2 value);
    void UpdateCheck();
    // Whether an item at `pos` along the scroll axis (its y in a vertical list, x in a horizontal one) lies wholly
    // outside the visible area.
    virtual bool IsOutRange(float pos, int index) const;
    virtual engine::Object* GetPoolsObj();
    virtual void SetPoolsObj(engine::Object* cell);
    // Puts a cell at an entry's place, names it after the item and records it.
    void PlaceCell(CellInfo& info, engine::Object* cell);
    void CountShown(int index);
    float AxisPosition(const engine::Vector3& pos) const;

    float m_PlaneWidth = 0;
    float m_PlaneHeight = 0;
    float m_ContentWidth = 0;
    float m_ContentHeight = 0;
    float m_CellObjectWidth = 0;
    float m_CellObjectHeight = 0;
    // The content; its rect is ContentRect(), the list's own rect (the visible area) that of its object.
    engine::Ref<engine::Object> m_Content;
    // OnInit has run.
    bool m_isInited = false;
    std::vector<CellInfo> m_CellInfos;
    // A list has been shown once.
    bool m_IsInited = false;
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    int m_MaxCount = -1;
    int m_MinIndex = -1;
    int m_MaxIndex = -1;
    FillCallback m_FunCallback;
    engine::RoutineHandle m_Coroutine;
    std::vector<engine::Ref<engine::Object>> poolsObj;

private:
    engine::Routine Glide(engine::Vector2 target, float delayTime);
    engine::Ref<engine::Object> m_CellTemplate;
    ScrollGlide m_Glide;
};

// Moves a rect's pivot and anchors to the top-left corner, keeping its size (anchors already there within 0.00001
// are left alone).
void PinToTopLeft(engine::RectTransform* rect);

} // namespace game
