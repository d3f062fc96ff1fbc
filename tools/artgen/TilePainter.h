#pragma once

#include "tools/artgen/Canvas.h"
#include "tools/artgen/CardStyles.h"
#include "tools/artgen/GlyphRenderer.h"

#include <map>

namespace artgen {

class OutputTree;

// Paints the pictures of one tile theme: the faces 1..38 (full tile size, the glyph placed on the face,
// so a face drawn centred on its background lines up), the plain, lucky and back backgrounds, and a
// small preview of the theme for the style chooser.
class TilePainter {
public:
    enum class Base { Plain, Lucky, Back };

    explicit TilePainter(const GlyphRenderer& glyphs);

    Canvas Background(const CardStyle& style, Base base) const;
    Canvas Face(const CardStyle& style, const CardFace& face) const;
    // Three tiles of the theme side by side, one of them lucky.
    Canvas Preview(const CardStyle& style, int width, int height) const;
    // The tile's face shape, for overlays that must cover exactly the face (selection, hint, shading).
    static Mask FaceShape(float grow = 0.f);

    // Writes StreamingAssets/Android/card_<id>/ with "1".."38", "di", "di_teshu" and "di_back".
    void WriteBundle(const CardStyle& style, OutputTree& out) const;

private:
    const Mask& GlyphMask(const CardFace& face) const;

    const GlyphRenderer& m_Glyphs;
    mutable std::map<char32_t, Mask> m_GlyphCache;
};

} // namespace artgen
