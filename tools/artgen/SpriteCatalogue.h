#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

// How a sprite of the catalogue is drawn; each recipe reads the colours and parameters it needs.
enum class Recipe {
    White,        // plain white, tinted by the engine
    Circle,       // white disc
    Rounded,      // white rounded rectangle, P1 corner radius (nine-slice)
    Frame,        // outline of a rounded rectangle in A, P1 radius, P2 thickness (nine-slice)
    Glow,         // soft radial light in A
    Button,       // raised rounded button, gradient A to B, lip C, P1 radius (nine-slice)
    Panel,        // dialog panel, gradient A to B, border C, P1 radius (nine-slice)
    Inset,        // recessed box, A with a shadow of B along the top, P1 radius, P2 opacity (nine-slice)
    Bar,          // capsule bar, gradient A to B, outline C (nine-slice)
    Plate,        // round badge: gradient A to B, rim C, white glyph
    Glyph,        // pictogram: glyph filled A to B, outlined in C by P1 pixels
    Star,         // five-point star, gradient A to B, outline C
    Lock,         // padlock, body A to B, shackle C
    RedDot,       // notification dot A with a white rim
    BoxClosed,    // reward chest, wood A and B, bands C
    BoxOpen,      // the same chest opened, with light
    Badge,        // tier medal, metal A to B, ribbon C, P1 pips
    Rays,         // rotating light: P1 rays in A
    Spark,        // four-point sparkle with glow in A
    Check,        // check mark A outlined in C
    Ring,         // white ring, P1 thickness (radial fill images)
    Switch,       // toggle, track A, knob white; P1 1 for on
    Hand,         // pointing hand: glyph filled white, outlined in C
    Ribbon,       // banner ribbon with folded ends, A to B, folds C
    Tab,          // tab with rounded top corners, A to B, P1 radius (nine-slice)
    CardOverlay,  // tile overlay: P1 0 face mask, 1 selection frame in A, 2 hint glow in A
    StylePreview, // three tiles of card style P1
    VideoMark,    // small rounded "play a video" mark, A to B
};

// One line of the catalogue: everything needed to draw Sprites/<Name>.png. Colours are 0xRRGGBB.
struct SpriteEntry {
    const char* Name;
    int Width;
    int Height;
    Recipe Kind;
    std::uint32_t A;
    std::uint32_t B;
    std::uint32_t C;
    char32_t Glyph;
    float P1;
    float P2;
};

const std::vector<SpriteEntry>& SpriteCatalogue();

} // namespace artgen
