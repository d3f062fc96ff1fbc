#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lays the children out in a row or a column with spacing between them. Along the layout axis each child gets its
// min size, grows towards its preferred size as room allows, and shares the remaining room by flexible size;
// across it, each child fills the inner size within its min and (when flexible) the whole rect, else its preferred
// size. With childControl off a child keeps its own size and is only placed; childForceExpand makes every child at
// least flexible 1, so spare room goes to the children rather than to the alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    bool ChildForceExpandWidth() const { return m_ForceExpand[0]; }
    void SetChildForceExpandWidth(bool on) { m_ForceExpand[0] = on; }
    bool ChildForceExpandHeight() const { return m_ForceExpand[1]; }
    void SetChildForceExpandHeight(bool on) { m_ForceExpand[1] = on; }
    bool ChildControlWidth() const { return m_ControlSize[0]; }
    void SetChildControlWidth(bool on) { m_ControlSize[0] = on; }
    bool ChildControlHeight() const { return m_ControlSize[1]; }
    void SetChildControlHeight(bool on) { m_ControlSize[1] = on; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}

    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    bool m_Vertical;
    float m_Spacing = 0;
    bool m_ForceExpand[2] = {true, true};
    bool m_ControlSize[2] = {true, true};
};

} // namespace engine
