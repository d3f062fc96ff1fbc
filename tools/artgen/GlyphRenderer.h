#pragma once

#include "tools/artgen/Mask.h"

#include <initializer_list>
#include <optional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace artgen {

enum class Font { Symbola, DejaVu, DejaVuBold };

struct FontFiles {
    std::string Symbola;
    std::string DejaVu;
    std::string DejaVuBold;
};

// Turns glyphs of the three fonts into coverage masks. Each font file is opened once and resized as
// needed; masks are white-on-nothing coverage that the painters tint. Needs TTF_Init, not SDL video.
class GlyphRenderer {
public:
    GlyphRenderer() = default;
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // Opens the fonts; false (with a log line naming the file) when one cannot be opened.
    bool Open(const FontFiles& files);

    bool Has(Font font, char32_t codepoint) const;
    // The first of the fonts that draws the glyph, or none (the caller then falls back to a shape).
    std::optional<Font> FirstWith(char32_t codepoint, std::initializer_list<Font> fonts) const;

    // The glyph's full rendered cell at a point size.
    Mask Render(Font font, char32_t codepoint, int pointSize) const;
    // The glyph scaled so its ink fits the box, centred in a mask of the box's size.
    Mask Fit(Font font, char32_t codepoint, int boxWidth, int boxHeight) const;
    // The same for a line of UTF-8 text.
    Mask FitText(Font font, const std::string& utf8, int boxWidth, int boxHeight) const;

private:
    TTF_Font* Handle(Font font) const;
    Mask RenderText(Font font, const std::string& utf8, int pointSize) const;
    template <typename RenderFn>
    Mask FitWith(const RenderFn& render, int boxWidth, int boxHeight) const;

    TTF_Font* m_Fonts[3] = {nullptr, nullptr, nullptr};
};

} // namespace artgen
