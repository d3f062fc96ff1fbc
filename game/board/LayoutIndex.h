#pragma once

#include "game/board/FreeRule.h"
#include "game/data/GameLevel.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace game {

// The positions of a layout indexed by cell, so that the free rule on a list of positions is a handful of
// lookups instead of a scan. Built once per list; entries that are nothing are left out.
class LayoutIndex {
public:
    LayoutIndex() = default;
    explicit LayoutIndex(const std::vector<LayoutPosition>& positions);
    explicit LayoutIndex(const std::vector<std::optional<LayoutPosition>>& positions);

    // Index in the list of the position on that cell, or -1.
    int Find(const BoardCell& cell) const;
    // The free rule against the indexed positions.
    bool IsCovered(const LayoutPosition& position, int groupCount) const;
    // Layers that hold positions, ascending.
    const std::vector<int>& Layers() const { return m_Layers; }
    // Index of the first position whose cell an earlier position already holds, or -1.
    int FirstDuplicate() const { return m_FirstDuplicate; }

    static BoardCell CellOf(const LayoutPosition& position);

private:
    void Add(const LayoutPosition& position, int index);
    void Finish();

    std::unordered_map<BoardCell, int, BoardCellHash> m_Cells;
    std::vector<int> m_Layers;
    int m_FirstDuplicate = -1;
};

} // namespace game
