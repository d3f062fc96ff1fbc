/*
 * Draws each shape family at all its sizes, heights and styles, and keeps the boards that fit the
 * limits and differ from those already kept. The constructor fills the entries, then sizes the
 * state and verdict tables to match, so one index reads all three. Deal checks come later:
 * IsDealable runs CheckDeal on first demand and stores the verdict by board and row, while MayDeal
 * and the report methods just read what is stored.
 */
#include "tools/levelgen/Catalogue.h"

#include "tools/levelgen/ShapeLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace levelgen {

Catalogue::Catalogue()
{
    std::unordered_set<uint64_t> seen;
    const std::vector<ShapeFamily>& families = ShapeLibrary::Families();
    for (size_t f = 0; f < families.size(); ++f) {
        const ShapeFamily& family = families[f];
        for (int size = 0; size < family.Sizes; ++size) {
            for (int height = family.MinHeight; height <= family.MaxHeight; ++height) {
                for (const int style : family.Styles) {
                    ShapeBuilder board;
                    family.Build(board, size, height, style);
                    Layout layout = board.Finish();
                    const Bounds& box = layout.Box();
                    if (layout.Count() < kMinTiles || layout.Count() > kMaxTiles
                        || box.Width() > ShapeBuilder::kMaxWidth || box.Height() > ShapeBuilder::kMaxHeight)
                        continue;
                    // A cap style that built nothing more repeats a lower board.
                    if (layout.LayerCount() < std::min(height, 2))
                        continue;
                    const bool mirrored = layout.MirroredLeftRight();
                    // This test comes before the hash is recorded, so a drawing dropped here does
                    // not block the same board from a family that makes no promise of symmetry.
                    if (family.Mirrored && !mirrored) {
                        m_Problems.push_back(fmt::format(
                            "{} size {} height {} style {} is not mirror-symmetric", family.Name, size, height, style));
                        continue;
                    }
                    // The first drawing of a shape wins, so the order of families, sizes, heights
                    // and styles decides which name a shared board carries.
                    if (!seen.insert(layout.ShapeHash()).second)
                        continue;
                    CatalogueEntry entry;
                    entry.Family = family.Name;
                    entry.FamilyIndex = static_cast<int>(f);
                    entry.Size = size;
                    entry.Height = height;
                    entry.Style = style;
                    entry.Count = layout.Count();
                    entry.Layers = layout.LayerCount();
                    // Whole-number division: 30 tiles with 20 on the bottom layer give 150. The
                    // floor of 1 keeps the divisor above zero.
                    entry.Density = 100 * layout.Count() / std::max(1, layout.CountOnLayer(0));
                    entry.TopCount = layout.TopCount();
                    entry.Mirrored = mirrored;
                    entry.MirroredTopBottom = layout.MirroredTopBottom();
                    // The move comes last because the fields above, and the box reference, still
                    // read from layout.
                    entry.Board = std::move(layout);
                    m_Entries.push_back(std::move(entry));
                }
            }
        }
    }
    m_State.assign(m_Entries.size(), {-1, -1});
    m_Verdicts.resize(m_Entries.size());
}

// Stops at the first row that refuses, so a later row may stay unchecked. The index must be a
// valid position in Entries.
bool Catalogue::IsDealable(int index, const std::vector<PassRow>& rows)
{
    for (const PassRow row : rows) {
        const size_t r = static_cast<size_t>(row);
        int& state = m_State[static_cast<size_t>(index)][r];
        if (state < 0) {
            DealVerdict& verdict = m_Verdicts[static_cast<size_t>(index)][r];
            verdict = CheckDeal(m_Entries[static_cast<size_t>(index)].Board, row);
            state = verdict.Dealable ? 1 : 0;
        }
        if (state == 0)
            return false;
    }
    return true;
}

// An unchecked row counts as possible, so true is no promise that the board deals. It starts no
// check, which keeps it cheap enough to filter candidates.
bool Catalogue::MayDeal(int index, const std::vector<PassRow>& rows) const
{
    for (const PassRow row : rows)
        if (m_State[static_cast<size_t>(index)][static_cast<size_t>(row)] == 0)
            return false;
    return true;
}

// A board checked in both rows counts once.
int Catalogue::CheckedCount() const
{
    return static_cast<int>(std::count_if(m_State.begin(), m_State.end(),
        [](const std::array<int, kRows>& s) { return s[0] >= 0 || s[1] >= 0; }));
}

int Catalogue::RejectedCount() const
{
    return static_cast<int>(std::count_if(m_State.begin(), m_State.end(),
        [](const std::array<int, kRows>& s) { return s[0] == 0 || s[1] == 0; }));
}

std::vector<std::string> Catalogue::Refusals() const
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < m_State.size(); ++i)
        for (size_t r = 0; r < kRows; ++r)
            if (m_State[i][r] == 0) {
                const CatalogueEntry& e = m_Entries[i];
                // The row number is the PassRow value, so this text depends on Relax being
                // declared before Combo.
                lines.push_back(fmt::format("{} (size {}, height {}, style {}), {} pass sizes: {}", e.Family, e.Size,
                    e.Height, e.Style, r == 0 ? "Relax" : "Combo", m_Verdicts[i][r].Problem));
            }
    return lines;
}

// Sums over board and row pairs, refused ones included, so a board checked in both rows adds both
// its verdicts.
int Catalogue::TotalRestarts() const
{
    int restarts = 0;
    for (size_t i = 0; i < m_State.size(); ++i)
        for (size_t r = 0; r < kRows; ++r)
            if (m_State[i][r] >= 0)
                restarts += m_Verdicts[i][r].Restarts;
    return restarts;
}

} // namespace levelgen
