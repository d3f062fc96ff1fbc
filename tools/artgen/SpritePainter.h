#pragma once

#include "tools/artgen/Canvas.h"
#include "tools/artgen/GlyphRenderer.h"
#include "tools/artgen/OutputTree.h"
#include "tools/artgen/SpriteCatalogue.h"

#include <optional>

namespace artgen {

class TilePainter;

// Draws the interface sprites of the catalogue, one recipe per kind of picture, and writes them as
// Sprites/<name>.png with the nine-slice border of the stretchable ones in the manifest.
class SpritePainter {
public:
    struct Result {
        Canvas Picture;
        std::optional<SliceBorder> Border;
    };

    SpritePainter(const GlyphRenderer& glyphs, const TilePainter& tiles);

    Result Paint(const SpriteEntry& entry) const;
    void WriteAll(OutputTree& out) const;

private:
    // The glyph fitted to the box from the first font that has it; none (logged once per sprite) when
    // no font draws it, and the recipe then draws a plain disc instead.
    std::optional<Mask> GlyphMask(const SpriteEntry& entry, int boxWidth, int boxHeight) const;

    const GlyphRenderer& m_Glyphs;
    const TilePainter& m_Tiles;
};

} // namespace artgen
