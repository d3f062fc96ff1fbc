/*
 * Measures and places children as a grid of equal cells. The Calculate methods report the room the
 * grid asks for; both SetLayout methods go through SetCellsAlongAxis, which works out the whole
 * grid but writes one axis. Counts come from the constraint or, when flexible, from the rect's
 * current size. A flexible row count depends on the width, so the width must be settled before the
 * vertical input is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up, so a part-filled line counts as a line: 7 children at 3 per line need 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// A row of n cells has n - 1 gaps, so one spacing is added to the room before dividing: 320 with
// cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
// that just fits, and too little room still gives 1.
int FittingCells(float available, float cell, float spacing)
{
    if (cell + spacing <= 0)
        return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((available + spacing + 0.001f) / (cell + spacing))));
}
} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(RectChildren().size());
    int minColumns, preferredColumns;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, m_ConstraintCount);
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    auto width = [&](int columns) {
        return static_cast<float>(Padding().Horizontal()) + (m_CellSize.x + m_Spacing.x) * columns - m_Spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int n = static_cast<int>(RectChildren().size());
    int rows;
    if (m_Constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, m_ConstraintCount);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else {
        const RectTransform* own = OwnRect();
        const float width = own ? own->Size().x : 0.0f;
        const int columns = FittingCells(width - static_cast<float>(Padding().Horizontal()), m_CellSize.x, m_Spacing.x);
        rows = CeilDiv(n, columns);
    }
    const float height = static_cast<float>(Padding().Vertical()) + (m_CellSize.y + m_Spacing.y) * rows - m_Spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const RectTransform* own = OwnRect();
    const int n = static_cast<int>(RectChildren().size());
    if (!own || n == 0)
        return;
    const Vector2 size = own->Size();
    int cellsX, cellsY;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellsX = m_ConstraintCount;
        cellsY = CeilDiv(n, cellsX);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellsY = m_ConstraintCount;
        cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = FittingCells(size.x - static_cast<float>(Padding().Horizontal()), m_CellSize.x, m_Spacing.x);
        cellsY = FittingCells(size.y - static_cast<float>(Padding().Vertical()), m_CellSize.y, m_Spacing.y);
    }
    // The corner's value holds two flags: the remainder means right and the quotient means lower,
    // so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;
    int perLine, actualX, actualY;
    if (m_StartAxis == Axis::Horizontal) {
        // perLine keeps the full capacity for indexing, while the actual counts cover just the
        // cells in use, so that alignment moves the occupied block. With 5 children and room for 4
        // by 3 cells, the block is 4 by 2.
        perLine = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perLine));
    } else {
        perLine = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perLine));
    }
    const float requiredX = actualX * m_CellSize.x + (actualX - 1) * m_Spacing.x;
    const float requiredY = actualY * m_CellSize.y + (actualY - 1) * m_Spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    for (int i = 0; i < n; ++i) {
        int x = m_StartAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = m_StartAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used columns: of 4, column 0 becomes column 3.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        RectTransform* child = RectChildren()[static_cast<size_t>(i)];
        if (axis == 0)
            SetChildAlongAxis(child, 0, startX + (m_CellSize.x + m_Spacing.x) * x, m_CellSize.x);
        else
            SetChildAlongAxis(child, 1, startY + (m_CellSize.y + m_Spacing.y) * y, m_CellSize.y);
    }
}

} // namespace engine
