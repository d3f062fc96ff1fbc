#pragma once

// Layouts made in code for the dealing benchmark and the board tests: the 144-tile classic turtle (in two listings)
// and stepped pyramids of any size.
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

// The same turtle as the outside pass-deal reference lists it (../shared/bench-ref/turtle.h): shifted to
// non-negative coordinates and listed from the top tile down, so that both deal the very same positions.
inline game::GameLevel ListedTurtle()
{
    static constexpr int kSlots[][3] = {
        {13, 7, 4}, {12, 8, 3}, {14, 8, 3}, {12, 6, 3}, {14, 6, 3}, {10, 10, 2}, {12, 10, 2}, {14, 10, 2},
        {16, 10, 2}, {10, 8, 2}, {12, 8, 2}, {14, 8, 2}, {16, 8, 2}, {10, 6, 2}, {12, 6, 2}, {14, 6, 2}, {16, 6, 2},
        {10, 4, 2}, {12, 4, 2}, {14, 4, 2}, {16, 4, 2}, {8, 12, 1}, {10, 12, 1}, {12, 12, 1}, {14, 12, 1},
        {16, 12, 1}, {18, 12, 1}, {8, 10, 1}, {10, 10, 1}, {12, 10, 1}, {14, 10, 1}, {16, 10, 1}, {18, 10, 1},
        {8, 8, 1}, {10, 8, 1}, {12, 8, 1}, {14, 8, 1}, {16, 8, 1}, {18, 8, 1}, {8, 6, 1}, {10, 6, 1}, {12, 6, 1},
        {14, 6, 1}, {16, 6, 1}, {18, 6, 1}, {8, 4, 1}, {10, 4, 1}, {12, 4, 1}, {14, 4, 1}, {16, 4, 1}, {18, 4, 1},
        {8, 2, 1}, {10, 2, 1}, {12, 2, 1}, {14, 2, 1}, {16, 2, 1}, {18, 2, 1}, {2, 14, 0}, {4, 14, 0}, {6, 14, 0},
        {8, 14, 0}, {10, 14, 0}, {12, 14, 0}, {14, 14, 0}, {16, 14, 0}, {18, 14, 0}, {20, 14, 0}, {22, 14, 0},
        {24, 14, 0}, {6, 12, 0}, {8, 12, 0}, {10, 12, 0}, {12, 12, 0}, {14, 12, 0}, {16, 12, 0}, {18, 12, 0},
        {20, 12, 0}, {4, 10, 0}, {6, 10, 0}, {8, 10, 0}, {10, 10, 0}, {12, 10, 0}, {14, 10, 0}, {16, 10, 0},
        {18, 10, 0}, {20, 10, 0}, {22, 10, 0}, {0, 7, 0}, {2, 8, 0}, {4, 8, 0}, {6, 8, 0}, {8, 8, 0}, {10, 8, 0},
        {12, 8, 0}, {14, 8, 0}, {16, 8, 0}, {18, 8, 0}, {20, 8, 0}, {22, 8, 0}, {24, 8, 0}, {2, 6, 0}, {4, 6, 0},
        {6, 6, 0}, {8, 6, 0}, {10, 6, 0}, {12, 6, 0}, {14, 6, 0}, {16, 6, 0}, {18, 6, 0}, {20, 6, 0}, {22, 6, 0},
        {24, 6, 0}, {4, 4, 0}, {6, 4, 0}, {8, 4, 0}, {10, 4, 0}, {12, 4, 0}, {14, 4, 0}, {16, 4, 0}, {18, 4, 0},
        {20, 4, 0}, {22, 4, 0}, {6, 2, 0}, {8, 2, 0}, {10, 2, 0}, {12, 2, 0}, {14, 2, 0}, {16, 2, 0}, {18, 2, 0},
        {20, 2, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}, {12, 0, 0}, {14, 0, 0}, {16, 0, 0},
        {18, 0, 0}, {20, 0, 0}, {22, 0, 0}, {24, 0, 0}, {26, 7, 0}, {28, 7, 0},
    };
    game::GameLevel level;
    level.id = 1;
    level.limit = 300;
    level.groupCount = 5;
    for (const auto& slot : kSlots)
        level.cardList.push_back(At(slot[0], slot[1], slot[2]));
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
