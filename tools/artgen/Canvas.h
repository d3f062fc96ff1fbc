#pragma once

#include "tools/artgen/Mask.h"
#include "tools/artgen/Paint.h"

#include <string>
#include <vector>

namespace artgen {

// An RGBA picture being painted, kept premultiplied in floats so that layers composite without
// fringes; converted to 8 bits only when saved.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Source-over: the paint, weighted by the mask's coverage and the opacity, on top of what is there.
    void Fill(const Mask& mask, const Paint& paint, float opacity = 1.f, int dx = 0, int dy = 0);
    // Additive light (glows, sparkles): brightens without darkening the edges.
    void AddLight(const Mask& mask, const Paint& paint, float opacity = 1.f);
    // Removes what the mask covers (cut-outs).
    void Erase(const Mask& mask);
    // Another canvas composited on top with its top-left corner at (dx, dy).
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.f);
    // Area-averaged resample, for thumbnails and previews.
    Canvas Resized(int width, int height) const;
    Mask Alpha() const;
    // Multiplies every pixel's colour by a colour (used for tinted previews).
    void Tint(const Color& c);

    // Straight 8-bit RGBA rows; a small ordered dither hides banding in wide gradients when asked.
    std::vector<unsigned char> ToRgba8(bool dither = false) const;

private:
    struct Pixel {
        float R = 0.f, G = 0.f, B = 0.f, A = 0.f;
    };
    Pixel& At(int x, int y) { return m_Data[static_cast<std::size_t>(y) * m_Width + x]; }
    const Pixel& At(int x, int y) const { return m_Data[static_cast<std::size_t>(y) * m_Width + x]; }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<Pixel> m_Data;
};

} // namespace artgen
