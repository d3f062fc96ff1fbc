/*
 * Measures and places children in one line, for rows and columns alike, one axis at a time.
 * CalcAlongAxis adds up the children's sizes and hands the totals to the base class;
 * SetChildrenAlongAxis reads them back to divide the real size, so for a given axis it has to run
 * second. Both take their figures from GetChildSizes, which keeps measuring and placing in
 * agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

// A child whose size is not controlled reports its current size as both min and preferred. Force
// expand still raises its flexible size to 1, so its slot can grow although the child itself does
// not.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                   float& flexible) const
{
    if (m_ControlSize[axis]) {
        min = LayoutUtility::GetMinSize(child->GetObject(), axis);
        preferred = LayoutUtility::GetPreferredSize(child->GetObject(), axis);
        flexible = LayoutUtility::GetFlexibleSize(child->GetObject(), axis);
    } else {
        const Vector2 size = child->Size();
        min = preferred = axis == 0 ? size.x : size.y;
        flexible = 0;
    }
    if (m_ForceExpand[axis])
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis)
{
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when this axis is not the one the children are lined up on: axis 0 in a column, axis 1
    // in a row. Across, the largest child decides the totals; along, the sizes add up.
    const bool across = m_Vertical != (axis == 1);
    for (RectTransform* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing per child, but n children have n - 1 gaps: three of 50 with spacing
    // 10 make 180, then 170. An empty group has none to take back.
    if (!across && !RectChildren().empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis)
{
    const RectTransform* own = OwnRect();
    if (!own)
        return;
    const float size = axis == 0 ? own->Size().x : own->Size().y;
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = m_Vertical != (axis == 1);

    if (across) {
        const float inner = size - padding;
        for (RectTransform* child : RectChildren()) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // The inner max keeps the upper bound from falling below min, which std::clamp
            // requires. With 200 inside, min 50 and preferred 120, a rigid child gets 120 and a
            // flexible one 200.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (m_ControlSize[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned inside its slot: 100 wide in a slot of
                // 200 at alignment 0.5 moves by 50.
                const float own_ = axis == 0 ? child->Size().x : child->Size().y;
                SetChildAlongAxis(child, axis, start + (required - own_) * alignment);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        // With nothing flexible, the spare room shifts the whole line by the alignment; the
        // padding is taken off because the offset is asked for the content alone. Otherwise the
        // room is shared per flexible unit: 60 spare over a total of 3 gives 20 each.
        if (TotalFlexible(axis) == 0)
            position = GetStartOffset(axis, TotalPreferred(axis) - padding);
        else
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    float minToPreferred = 0;
    // The fraction of the way from min to preferred that fits: totals of 100 and 200 in a size of
    // 150 give 0.5. Equal totals would divide by zero.
    if (TotalMin(axis) != TotalPreferred(axis))
        minToPreferred = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    for (RectTransform* child : RectChildren()) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        const float childSize = Lerp(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
        if (m_ControlSize[axis]) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            const float own_ = axis == 0 ? child->Size().x : child->Size().y;
            SetChildAlongAxis(child, axis, position + (childSize - own_) * alignment);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay in step
        // with the totals.
        position += childSize + m_Spacing;
    }
}

} // namespace engine
