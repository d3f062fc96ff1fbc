/*
 * Renders glyphs and lines of text with SDL_ttf and reduces them to float coverage masks. The
 * fonts must be opened first; with a font not loaded, lookups answer no and renders come back
 * empty. Fitting measures the ink at a reference size, derives a point size for the box and
 * renders again until the ink fits. Rendering sets the size on the shared font handle, so even
 * const methods change state and one renderer must not be used by two threads at once.
 */
#include "tools/artgen/GlyphRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr int kReferenceSize = 200;

// Takes ownership of the surface and frees it on every path. Null, which a failed render returns,
// gives an empty mask.
Mask FromSurface(SDL_Surface* surface)
{
    if (surface == nullptr) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return {};
    }
    Mask m(rgba->w, rgba->h);
    const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // Rows lie pitch bytes apart, which can be more than w * 4. The text is drawn in
            // white, so its coverage is in the alpha byte alone.
            m.At(x, y) = pixels[y * rgba->pitch + x * 4 + 3] / 255.f;
        }
    }
    SDL_FreeSurface(rgba);
    return m;
}

} // namespace

// Must run before TTF_Quit, as closing a font needs the library.
GlyphRenderer::~GlyphRenderer()
{
    for (TTF_Font*& f : m_Fonts) {
        if (f != nullptr) {
            TTF_CloseFont(f);
            f = nullptr;
        }
    }
}

bool GlyphRenderer::Open(const FontFiles& files)
{
    // Same order as the Font enumerators, because Handle uses the enumerator's value as the index.
    const std::string* paths[3] = {&files.Symbola, &files.DejaVu, &files.DejaVuBold};
    for (int i = 0; i < 3; ++i) {
        m_Fonts[i] = TTF_OpenFont(paths[i]->c_str(), kReferenceSize);
        if (m_Fonts[i] == nullptr) {
            fmt::print(stderr, "artgen: cannot open font {}: {}\n", *paths[i], TTF_GetError());
            return false;
        }
        // Unhinted outlines are not snapped to the pixel grid, so the ink grows nearly in
        // proportion to the point size, which FitWith builds on.
        TTF_SetFontHinting(m_Fonts[i], TTF_HINTING_NONE);
    }
    return true;
}

TTF_Font* GlyphRenderer::Handle(Font font) const
{
    return m_Fonts[static_cast<int>(font)];
}

bool GlyphRenderer::Has(Font font, char32_t codepoint) const
{
    TTF_Font* f = Handle(font);
    return f != nullptr && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

std::optional<Font> GlyphRenderer::FirstWith(char32_t codepoint, std::initializer_list<Font> fonts) const
{
    for (Font f : fonts) {
        if (Has(f, codepoint)) {
            return f;
        }
    }
    return std::nullopt;
}

Mask GlyphRenderer::Render(Font font, char32_t codepoint, int pointSize) const
{
    TTF_Font* f = Handle(font);
    if (f == nullptr || TTF_SetFontSize(f, std::max(pointSize, 1)) != 0) {
        return {};
    }
    return FromSurface(TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255}));
}

Mask GlyphRenderer::RenderText(Font font, const std::string& utf8, int pointSize) const
{
    TTF_Font* f = Handle(font);
    if (f == nullptr || utf8.empty() || TTF_SetFontSize(f, std::max(pointSize, 1)) != 0) {
        return {};
    }
    return FromSurface(TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
}

// The callable maps a point size to a mask, so glyphs and text share one search. Reference ink of
// 150 by 100 in a box of 75 by 75 gives a scale of min(0.5, 0.75) = 0.5 and a first try at 100
// points. Without ink the result is a blank mask of the box's size.
template <typename RenderFn>
Mask GlyphRenderer::FitWith(const RenderFn& render, int boxWidth, int boxHeight) const
{
    const Mask reference = render(kReferenceSize);
    const PixelBounds ink = reference.InkBounds();
    if (ink.Empty() || boxWidth <= 0 || boxHeight <= 0) {
        return Mask(std::max(boxWidth, 0), std::max(boxHeight, 0));
    }
    const float scale = std::min(float(boxWidth) / ink.Width(), float(boxHeight) / ink.Height());
    int size = std::max(1, static_cast<int>(std::floor(kReferenceSize * scale)));
    // Ink does not scale exactly with the point size; step down until it fits.
    for (int attempt = 0; attempt < 8; ++attempt, size = std::max(1, size - std::max(1, size / 50))) {
        const Mask m = render(size);
        const PixelBounds b = m.InkBounds();
        if (b.Empty()) {
            break;
        }
        // The eighth try is accepted even if too large; the centring offsets may then be negative,
        // and Placed cuts off the overhang.
        if ((b.Width() <= boxWidth && b.Height() <= boxHeight) || attempt == 7) {
            const Mask ink2 = m.Cropped(b);
            return ink2.Placed(boxWidth, boxHeight, (boxWidth - b.Width()) / 2, (boxHeight - b.Height()) / 2);
        }
    }
    return Mask(boxWidth, boxHeight);
}

Mask GlyphRenderer::Fit(Font font, char32_t codepoint, int boxWidth, int boxHeight) const
{
    return FitWith([&](int size) { return Render(font, codepoint, size); }, boxWidth, boxHeight);
}

Mask GlyphRenderer::FitText(Font font, const std::string& utf8, int boxWidth, int boxHeight) const
{
    return FitWith([&](int size) { return RenderText(font, utf8, size); }, boxWidth, boxHeight);
}

} // namespace artgen
