#pragma once

#include "tools/levelgen/DealCheck.h"
#include "tools/levelgen/Layout.h"

#include <array>
#include <string>
#include <vector>

namespace levelgen {

// One board of the catalogue with what the planner weighs it by.
struct CatalogueEntry {
    Layout Board;
    std::string Family;
    int FamilyIndex = 0;
    int Size = 0;
    int Height = 1;
    int Style = 0;
    int Count = 0;
    int Layers = 0;
    // Tiles per hundred on the bottom layer: 100 for a flat board, more for a taller one.
    int Density = 100;
    int TopCount = 0;
    bool Mirrored = false;
    bool MirroredTopBottom = false;
};

// Every distinct board the shape families draw that fits the window and has a count the level set can use. The
// deal check is costly next to drawing, so it runs only on the boards the planner picks, once each.
class Catalogue {
public:
    static constexpr int kMinTiles = 12;
    static constexpr int kMaxTiles = 144;

    Catalogue();

    const std::vector<CatalogueEntry>& Entries() const { return m_Entries; }
    // Whether the board deals with the pass sizes of every row given; verdicts are kept per row.
    bool IsDealable(int index, const std::vector<PassRow>& rows);
    // False when the board is known not to deal in one of the rows.
    bool MayDeal(int index, const std::vector<PassRow>& rows) const;
    // Boards checked and refused, and the restarts of the game's dealer over all trial deals.
    int CheckedCount() const;
    int RejectedCount() const;
    int TotalRestarts() const;
    // "family (size, height, style): problem" for every refused board.
    std::vector<std::string> Refusals() const;
    // Drawings dropped for a broken mirror image (a mistake in a picture or a rule).
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    std::vector<CatalogueEntry> m_Entries;
    static constexpr int kRows = 2;
    // By board and row: -1 unchecked, 0 refused, 1 dealable.
    std::vector<std::array<int, kRows>> m_State;
    std::vector<std::array<DealVerdict, kRows>> m_Verdicts;
    std::vector<std::string> m_Problems;
};

} // namespace levelgen
