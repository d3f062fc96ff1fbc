#pragma once

#include "game/widgets/CircularScrollRect.h"

#include <functional>

namespace game {

// A one-column circular list in which one cell can open a tip panel under it: while a cell is open the cells after
// it move down (or right) by the tip's height and spacing, gliding to their places in 0.3 s. The fill callback
// also hears whether the cell needs a full fill, whether it is the open one, and whether to animate.
class ExpandCircularScrollRect : public CircularScrollRect {
public:
    using ExpandCallback =
        std::function<void(engine::Object* cell, int index, bool needInit, bool isExpanded, bool animate)>;
    using CircularScrollRect::Init;
    using CircularScrollRect::ShowList;

    // One cell per line; stores the callback and initialises the list.
    void Init(ExpandCallback callback);
    // Shows `num` items at `index` (clamped), opening that cell when `isOpen`; the cell `IndexNotCanOpen` never
    // opens.
    void ShowList(int num, int index, bool isOpen, int IndexNotCanOpen);
    // A tap on a cell: opens or closes its tip (see the toggling rules in the source).
    void OnClickCell(int Index, bool isExpand);
    // Makes `Index` the open cell and moves every cell to its new place; nothing for an index outside the list or
    // an item without a cell.
    void ShowExpandCell(int Index);

    engine::Vector3 CulCellPosition(int i) const override;
    void CulContentSize(int num) override;

    bool IsExpand() const { return m_IsExpand; }
    int CurOpenIndex() const { return m_CurOpenIndex; }

    float m_ExpandTipsHeight = 0;
    float m_TipsSpacing = 0;

protected:
    void FuncCallback(CellInfo& info, bool isShowAni, bool needInit) override;
    bool IsOutRange(float pos, int index) const override;

private:
    // How far the cells after the open one move.
    float Push() const { return m_ExpandTipsHeight + 2 * m_TipsSpacing - m_Spacing; }
    bool Expanded() const { return m_IsExpand && m_CurOpenIndex >= 0; }

    bool m_IsExpand = false;
    int m_CurOpenIndex = -1;
    int m_IndexNotCanOpen = -1;
    ExpandCallback m_FunCallback;
};

} // namespace game
