#pragma once

// Layouts made in code for the dealing benchmark and the board tests: a 144-tile classic turtle and stepped
// pyramids of any size.
#include "engine/json/Decimal.h"
#include "game/data/GameLevel.h"

#include <vector>

namespace dealbench {

inline game::LayoutPosition At(int x, int y, int layer)
{
    return {engine::Decimal(x), engine::Decimal(y), engine::Decimal(layer)};
}

// Rows of `widths` tiles centred on x = 0, from the top row down, two half-units apart.
inline void AddRows(std::vector<game::LayoutPosition>& out, const std::vector<int>& widths, int layer)
{
    const int rows = static_cast<int>(widths.size());
    for (int r = 0; r < rows; ++r) {
        const int y = (rows - 1) - 2 * r;
        for (int i = 0; i < widths[r]; ++i)
            out.push_back(At(-(widths[r] - 1) + 2 * i, y, layer));
    }
}

// The classic five-layer turtle: 87 + 36 + 16 + 4 + 1 tiles, with one tile out on the left and two on the right.
inline game::GameLevel ClassicTurtle()
{
    game::GameLevel level;
    level.id = 1;
    level.limit = 300;
    level.groupCount = 5;
    auto& cards = level.cardList;
    AddRows(cards, {12, 8, 10, 12, 12, 10, 8, 12}, 0);
    cards.push_back(At(-13, 0, 0));
    cards.push_back(At(13, 0, 0));
    cards.push_back(At(15, 0, 0));
    AddRows(cards, {6, 6, 6, 6, 6, 6}, 1);
    AddRows(cards, {4, 4, 4, 4}, 2);
    AddRows(cards, {2, 2}, 3);
    cards.push_back(At(0, 0, 4));
    return level;
}

// Layer l is a (width - step l) x (height - step l) block centred on the origin. With step 1 every layer sits half
// a tile off the one below, so each upper tile rests on four.
inline game::GameLevel Pyramid(int width, int height, int step, int layers)
{
    game::GameLevel level;
    level.id = 2;
    level.limit = 600;
    level.groupCount = layers;
    for (int l = 0; l < layers; ++l)
        AddRows(level.cardList, std::vector<int>(height - step * l, width - step * l), l);
    return level;
}

// 19x8, 18x7, 17x6, 16x5, 15x4: 520 tiles.
inline game::GameLevel Layout520()
{
    return Pyramid(19, 8, 1, 5);
}

// 25x12 down to 20x7: 1,300 tiles.
inline game::GameLevel Layout1300()
{
    return Pyramid(25, 12, 1, 6);
}

} // namespace dealbench
