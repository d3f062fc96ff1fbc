#pragma once

namespace game {

// Layout constants of the board in reference screen units (the reference screen is 1080 wide). Read at every use:
// the fit recomputes MaxHeight and ScreenHeight, and the new values take effect at once.
struct CardConstant {
    // Shift of a tile per layer: higher layers move left and up.
    static constexpr float CardGroupOffsetX = -17;
    static constexpr float CardGroupOffsetY = 35;
    // A tile's size; one x unit is half the width (98.5), one y unit half the height (136).
    static constexpr float CardWidth = 197;
    static constexpr float CardHeight = 272;
    // The tile's top face inside its picture: the thickness runs one layer offset deep along the right and bottom
    // edges, so the face is the picture less 17 across and 35 down, at its top-left.
    static constexpr float CardFaceWidth = CardWidth + CardGroupOffsetX;
    static constexpr float CardFaceHeight = CardHeight - CardGroupOffsetY;
    // Offset of every tile and of the container, room for the tile's shadow.
    static constexpr float CardGroupOffsetForShadowX = 25.5f;
    static constexpr float CardGroupOffsetForShadowY = 0;
    // Margins around the outermost tile centres when the board is fitted.
    static constexpr float CardPivotInsetLeft = 115.5f;
    static constexpr float CardPivotInsetRight = 192.5f;
    static constexpr float CardPivotInsetTop = 164;
    static constexpr float CardPivotInsetBottom = 236;
    // Height available to the board; recomputed at every fit.
    static inline float MaxHeight = 1400;
    static constexpr float MaxWidth = 1080;
    // Distance that tiles fly in and out; recomputed at every fit.
    static inline float ScreenHeight = 1920;
    // Tile faces are 1 to CardTypeSize.
    static constexpr int CardTypeSize = 38;
    // Base vertical offset of the board.
    static constexpr int GroupOffsetY = 40;
};

} // namespace game
