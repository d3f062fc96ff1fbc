/*
 * Maps occupied board cells to position indexes for lookups and cover tests. Both constructors
 * pass positions through Add, then call Finish, which sorts the collected layers and drops
 * repeats. IsCovered hands those layers and a cell lookup to FreeRule.
 */
#include "game/board/LayoutIndex.h"

#include <algorithm>

namespace game {

LayoutIndex::LayoutIndex(const std::vector<LayoutPosition>& positions)
{
    m_Cells.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        Add(positions[i], static_cast<int>(i));
    Finish();
}

LayoutIndex::LayoutIndex(const std::vector<std::optional<LayoutPosition>>& positions)
{
    m_Cells.reserve(positions.size());
    // Empty slots are skipped but still counted, so stored indexes match the caller's vector.
    for (size_t i = 0; i < positions.size(); ++i)
        if (positions[i])
            Add(*positions[i], static_cast<int>(i));
    Finish();
}

BoardCell LayoutIndex::CellOf(const LayoutPosition& position)
{
    return {LayerOf(position), position[0], position[1]};
}

void LayoutIndex::Add(const LayoutPosition& position, int index)
{
    const BoardCell cell = CellOf(position);
    // emplace keeps the existing entry: if indexes 0 and 3 share a cell, Find returns 0 and 3
    // counts as the duplicate.
    if (!m_Cells.emplace(cell, index).second && m_FirstDuplicate < 0)
        m_FirstDuplicate = index;
    m_Layers.push_back(cell.Layer);
}

void LayoutIndex::Finish()
{
    std::sort(m_Layers.begin(), m_Layers.end());
    // unique drops only adjacent repeats, hence the sort: 2, 0, 2 becomes 0, 2.
    m_Layers.erase(std::unique(m_Layers.begin(), m_Layers.end()), m_Layers.end());
}

int LayoutIndex::Find(const BoardCell& cell) const
{
    const auto it = m_Cells.find(cell);
    return it == m_Cells.end() ? -1 : it->second;
}

bool LayoutIndex::IsCovered(const LayoutPosition& position, int groupCount) const
{
    return FreeRule::IsCovered(CellOf(position), groupCount, m_Layers,
        [this](const BoardCell& cell) { return m_Cells.find(cell) != m_Cells.end(); });
}

} // namespace game
