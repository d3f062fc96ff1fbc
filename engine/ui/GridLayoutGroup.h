#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a grid of equal cells, filled from the start corner along the start axis; the number of columns (or
// rows) is fixed by the constraint or, when flexible, as many as fit the rect.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return m_CellSize; }
    void SetCellSize(Vector2 size) { m_CellSize = size; }
    Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(Vector2 spacing) { m_Spacing = spacing; }
    Corner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner corner) { m_StartCorner = corner; }
    Axis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis axis) { m_StartAxis = axis; }
    Constraint GetConstraint() const { return m_Constraint; }
    void SetConstraint(Constraint constraint) { m_Constraint = constraint; }
    int ConstraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int count) { m_ConstraintCount = count < 1 ? 1 : count; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);

    Vector2 m_CellSize{100, 100};
    Vector2 m_Spacing;
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

} // namespace engine
