#pragma once

#include "tools/levelgen/Layout.h"

#include <string>
#include <utility>
#include <vector>

namespace levelgen {

// A search for a way to clear a layout: pairs of tiles that are both free under the free rule are taken away until
// none is left, and a step that leaves a single free tile is a dead end. Read backwards, the pairs are a deal of the
// kind the board makes, so a layout without one can never be dealt. Depth first, trying the highest and most
// blocking free tiles first, within a bound on the steps tried; the same layout always gives the same answer.
class ReverseDeal {
public:
    static constexpr int kMaxSteps = 20000;

    explicit ReverseDeal(const Layout& layout);

    // True when a clearing order was found; `order` gets the pairs as tile indices, `problem` says why not.
    bool Find(std::vector<std::pair<int, int>>* order = nullptr, std::string* problem = nullptr);

private:
    struct Counts {
        int Right = 0;
        int Left = 0;
        int Above = 0;
        bool Free() const { return Above == 0 && (Right == 0 || Left == 0); }
    };
    enum Kind { kRight, kLeft, kAbove };
    struct Edge {
        int Tile;
        Kind Type;
    };

    bool Search(int live);
    void Take(int tile, int sign);

    const Layout& m_Layout;
    int m_Count = 0;
    std::vector<std::vector<Edge>> m_Blocks; // by blocking tile: the tiles it blocks and how
    std::vector<int> m_Weight;               // tiles a tile blocks, for the search order
    std::vector<Counts> m_Counts;
    std::vector<char> m_Live;
    std::vector<std::pair<int, int>> m_Order;
    int m_Steps = 0;
    int m_LeastFreeDeadEnd = -1;
};

} // namespace levelgen
