#pragma once

#include "tools/levelgen/ShapeBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace levelgen {

// One kind of board: a drawing rule with a size parameter (an index into the family's own table), a height (the
// layers the caps may build, from 1) and a cap style (ShapeBuilder::Cap). Every combination draws a board; the
// catalogue keeps those that fit the window and deal.
struct ShapeFamily {
    std::string Name;
    int Sizes = 1;
    int MaxHeight = 1;
    std::vector<int> Styles{0};
    // Drawn mirror-symmetric about the vertical axis; the catalogue checks the result.
    bool Mirrored = true;
    std::function<void(ShapeBuilder& board, int size, int height, int style)> Build;
    // Below this height the family draws nothing of its own (a plain block).
    int MinHeight = 1;
};

// The shape families the level set is made of: geometric ones with many sizes (pyramids, diamonds, rings, crosses,
// fortresses, bridges, towers, arches...) and small pictures of animals and things, each with its own stacking.
class ShapeLibrary {
public:
    static const std::vector<ShapeFamily>& Families();
};

} // namespace levelgen
