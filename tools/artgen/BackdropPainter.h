#pragma once

#include "tools/artgen/Canvas.h"

#include <cstdint>
#include <vector>

namespace artgen {

struct Picture;

// Paints the game backgrounds (bundle "background", sprites "bg_<n>", with thumbnails for the
// background chooser) and the chapter pictures (bundle "chapterpreview", sprites "1".."20"): soft
// gradients with a quiet pattern, and small procedural landscapes.
class BackdropPainter {
public:
    enum class Pattern { Waves, Stars, Lattice, Petals };

    struct Backdrop {
        int Id;
        const char* Name;
        Color Top, Bottom;
        Color Accent;
        Pattern Kind;
        std::uint32_t Seed;
    };

    static constexpr int Width = 540;
    static constexpr int Height = 960;
    static constexpr int ChapterCount = 20;
    static constexpr int ChapterWidth = 320;
    static constexpr int ChapterHeight = 220;

    static const std::vector<Backdrop>& Backdrops();

    Canvas Background(const Backdrop& b) const;
    Canvas Chapter(int index) const;

    // bg_<n> for StreamingAssets/Android/background/ with Sprites/bg_preview_<n>, then "1".."20" for
    // StreamingAssets/Android/chapterpreview/. Uses no fonts, so it may run beside the other painters.
    std::vector<Picture> PaintAll() const;
};

} // namespace artgen
