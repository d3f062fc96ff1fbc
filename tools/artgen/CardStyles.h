#pragma once

#include "tools/artgen/Paint.h"

#include <array>
#include <vector>

namespace artgen {

// Tile geometry in pixels. A tile background covers the tile's whole step on the board (CardWidth x
// CardHeight); its face sits top-left and the visible thickness runs along the right and bottom edges,
// exactly one layer offset (17 across, 35 down) deep, so that a tile one layer up covers the face below.
struct TileGeometry {
    static constexpr int Width = 197;
    static constexpr int Height = 272;
    static constexpr int DepthX = 17;
    static constexpr int DepthY = 35;
    static constexpr int FaceWidth = Width - DepthX;
    static constexpr int FaceHeight = Height - DepthY;
    static constexpr float CornerRadius = 20.f;
};

// The four inks a face may be drawn with; each style gives its own colour for each.
enum class Ink { Dark, Red, Green, Blue };

// One tile face: value 1..38, its Symbola glyph, and the inks of its upper and lower part (the split is a
// fraction of the glyph's height).
struct CardFace {
    int Value;
    char32_t Glyph;
    const char* Name;
    Ink Upper;
    Ink Lower;
    float Split;
};

// One tile theme, written as the bundle "card_<Id>".
struct CardStyle {
    int Id;
    const char* Name;
    Color FaceTop, FaceBottom;      // face gradient, top-left to bottom-right
    Color SideFace;                 // thickness: the face material's layer
    Color SideBack;                 // thickness: the back material's layer
    Color BackTop, BackBottom;      // back of a face-down tile
    Color BackPattern;
    Color LuckyTop, LuckyBottom;    // face of a lucky tile
    Color LuckyRim;
    std::array<Color, 4> Inks;      // indexed by Ink
    bool DarkFace;                  // light inks on a dark face: the engraving is drawn dark, not light
};

const std::array<CardFace, 38>& CardFaces();
const std::vector<CardStyle>& CardStyles();

} // namespace artgen
