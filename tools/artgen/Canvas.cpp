/*
 * Composites painted layers into a premultiplied float picture and converts the result to straight
 * 8-bit RGBA. The painting calls walk the canvas pixel by pixel, take coverage from a mask and
 * colour from a paint, and change the picture in place, so their order decides what lies on top.
 * Coverage beyond a mask's edge reads as zero, so a mask may be smaller than the canvas or hang
 * over its border. Resampling and the alpha copy return new objects. The 8-bit step divides the
 * alpha back out and then gives the invisible pixels a colour.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Gives fully transparent pixels a colour: those next to visible ones take their neighbours' average,
// so that a renderer filtering straight alpha shows no dark fringe, and the rest take the picture's
// average colour, which also keeps the PNG small.
void BleedColours(std::vector<unsigned char>& rgba, int w, int h)
{
    const std::size_t n = static_cast<std::size_t>(w) * h;
    std::vector<char> known(n);
    long long total[3] = {0, 0, 0};
    long long visible = 0;
    for (std::size_t i = 0; i < n; ++i) {
        known[i] = rgba[i * 4 + 3] > 0;
        if (known[i]) {
            for (int c = 0; c < 3; ++c) {
                total[c] += rgba[i * 4 + c];
            }
            ++visible;
        }
    }
    // With nothing visible there is no average to take, and the division by visible at the end
    // would be by zero; with everything visible there is nothing to fill.
    if (visible == 0 || visible == static_cast<long long>(n)) {
        return;
    }
    // A pass reads known and records its new pixels in next, so colour spreads one pixel per pass
    // in all directions instead of running along the scan order. Two passes give a border two
    // pixels wide.
    std::vector<char> next = known;
    std::vector<char> row(static_cast<std::size_t>(w));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            // Columns with a known pixel in this row or the rows beside it; the rest need no look.
            for (int x = 0; x < w; ++x) {
                char any = 0;
                for (int dy = -1; dy <= 1 && !any; ++dy) {
                    const int ny = y + dy;
                    any = (ny >= 0 && ny < h) ? known[static_cast<std::size_t>(ny) * w + x] : 0;
                }
                row[static_cast<std::size_t>(x)] = any;
            }
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                // The neighbourhood is 3 by 3, so if the flags of columns x - 1, x and x + 1 are
                // all zero, the inner loops would find nothing.
                if (known[i] || !((x > 0 && row[x - 1]) || row[x] || (x + 1 < w && row[x + 1]))) {
                    continue;
                }
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int ny = y + dy;
                    if (ny < 0 || ny >= h) {
                        continue;
                    }
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        if (nx < 0 || nx >= w) {
                            continue;
                        }
                        const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
                        if (known[j]) {
                            for (int c = 0; c < 3; ++c) {
                                sum[c] += rgba[j * 4 + c];
                            }
                            ++count;
                        }
                    }
                }
                if (count > 0) {
                    for (int c = 0; c < 3; ++c) {
                        // Only the colour bytes change; alpha stays 0 and the pixel remains
                        // invisible.
                        rgba[i * 4 + c] = static_cast<unsigned char>(sum[c] / count);
                    }
                    next[i] = 1;
                }
            }
        }
        known = next;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!known[i]) {
            for (int c = 0; c < 3; ++c) {
                // The totals were taken before the bleeding, so they cover just the visible
                // pixels, each counted equally whatever its alpha.
                rgba[i * 4 + c] = static_cast<unsigned char>(total[c] / visible);
            }
        }
    }
}

} // namespace

// Negative sizes become zero, which leaves an empty canvas on which the painting loops do nothing.
// New pixels are transparent black.
Canvas::Canvas(int width, int height)
    : m_Width(std::max(width, 0)),
      m_Height(std::max(height, 0)),
      m_Data(static_cast<std::size_t>(m_Width) * m_Height)
{
}

// The offset moves the mask only. The paint is evaluated in canvas coordinates, so a gradient
// stays in place while the shape moves across it.
void Canvas::Fill(const Mask& mask, const Paint& paint, float opacity, int dx, int dy)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const float m = mask.Sample(x - dx, y - dy) * opacity;
            if (m <= 0.f) {
                continue;
            }
            const Color c = paint.At(x + 0.5f, y + 0.5f);
            const float a = std::clamp(c.A * m, 0.f, 1.f);
            Pixel& p = At(x, y);
            // The paint's colour is multiplied by its alpha here, while the stored colour already
            // is. Half-opaque white on opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5 for the colour
            // and 0.5 + 1 * 0.5 = 1 for alpha.
            p.R = c.R * a + p.R * (1.f - a);
            p.G = c.G * a + p.G * (1.f - a);
            p.B = c.B * a + p.B * (1.f - a);
            p.A = a + p.A * (1.f - a);
        }
    }
}

void Canvas::AddLight(const Mask& mask, const Paint& paint, float opacity)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const float m = mask.Sample(x, y) * opacity;
            if (m <= 0.f) {
                continue;
            }
            const Color c = paint.At(x + 0.5f, y + 0.5f);
            const float a = c.A * m;
            Pixel& p = At(x, y);
            p.R = std::min(p.R + c.R * a, 1.f);
            p.G = std::min(p.G + c.G * a, 1.f);
            p.B = std::min(p.B + c.B * a, 1.f);
            p.A = std::min(p.A + a, 1.f);
            // Premultiplied colour must not exceed alpha, which a paint component above 1 would
            // otherwise cause; the later division by alpha relies on this.
            p.R = std::min(p.R, p.A);
            p.G = std::min(p.G, p.A);
            p.B = std::min(p.B, p.A);
        }
    }
}

void Canvas::Erase(const Mask& mask)
{
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            // Colour shrinks together with alpha, so what remains keeps its hue and merely becomes
            // more transparent.
            const float keep = 1.f - mask.Sample(x, y);
            Pixel& p = At(x, y);
            p.R *= keep;
            p.G *= keep;
            p.B *= keep;
            p.A *= keep;
        }
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity)
{
    for (int y = 0; y < src.m_Height; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_Height) {
            continue;
        }
        for (int x = 0; x < src.m_Width; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m_Width) {
                continue;
            }
            const Pixel& s = src.At(x, y);
            Pixel& p = At(tx, ty);
            // The source is premultiplied too, so opacity scales its four channels alike and its
            // colour must not be multiplied by alpha again.
            const float k = 1.f - s.A * opacity;
            p.R = s.R * opacity + p.R * k;
            p.G = s.G * opacity + p.G * k;
            p.B = s.B * opacity + p.B * k;
            p.A = s.A * opacity + p.A * k;
        }
    }
}

// Each target pixel averages the source rectangle it covers, weighted by overlap. Going from 5
// columns to 2, sx is 2.5, so target column 0 takes source columns 0 and 1 whole and half of
// column 2. Averaging premultiplied values keeps transparent pixels from tinting the result.
Canvas Canvas::Resized(int width, int height) const
{
    Canvas out(width, height);
    if (m_Width == 0 || m_Height == 0) {
        return out;
    }
    const float sx = float(m_Width) / width, sy = float(m_Height) / height;
    for (int y = 0; y < height; ++y) {
        const float y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const float x0 = x * sx, x1 = (x + 1) * sx;
            Pixel acc;
            float total = 0.f;
            for (int yy = int(y0); yy < std::min(int(std::ceil(y1)), m_Height); ++yy) {
                const float wy = std::min(y1, float(yy + 1)) - std::max(y0, float(yy));
                for (int xx = int(x0); xx < std::min(int(std::ceil(x1)), m_Width); ++xx) {
                    const float w = wy * (std::min(x1, float(xx + 1)) - std::max(x0, float(xx)));
                    const Pixel& s = At(xx, yy);
                    acc.R += s.R * w;
                    acc.G += s.G * w;
                    acc.B += s.B * w;
                    acc.A += s.A * w;
                    total += w;
                }
            }
            // Dividing by the weight actually gathered, not by sx * sy, keeps the average right
            // when rounding or the clamp to the source size trims the rectangle.
            if (total > 0.f) {
                out.At(x, y) = {acc.R / total, acc.G / total, acc.B / total, acc.A / total};
            }
        }
    }
    return out;
}

Mask Canvas::Alpha() const
{
    Mask m(m_Width, m_Height);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            m.At(x, y) = At(x, y).A;
        }
    }
    return m;
}

// Alpha is left alone and c.A is ignored. Factors of at most 1 keep colour within alpha.
void Canvas::Tint(const Color& c)
{
    for (Pixel& p : m_Data) {
        p.R *= c.R;
        p.G *= c.G;
        p.B *= c.B;
    }
}

std::vector<unsigned char> Canvas::ToRgba8(bool dither) const
{
    static constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<unsigned char> out(static_cast<std::size_t>(m_Width) * m_Height * 4);
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const Pixel& p = At(x, y);
            // Plain rounding adds 0.5; dithering adds one of 16 offsets from 1/32 to 31/32,
            // repeated in 4 by 4 tiles. A level of 100.25 then becomes 101 in the 4 of 16 pixels
            // whose offset is 0.75 or more and 100 in the rest, so the area averages out to the
            // wanted level.
            const float offset = dither ? (kBayer[y & 3][x & 3] + 0.5f) / 16.f : 0.5f;
            const auto to8 = [offset](float v) {
                return static_cast<unsigned char>(std::clamp(std::floor(v * 255.f + offset), 0.f, 255.f));
            };
            unsigned char* o = &out[(static_cast<std::size_t>(y) * m_Width + x) * 4];
            // Avoids dividing by an alpha of zero or close to it; BleedColours replaces the black
            // written here.
            if (p.A <= 1e-5f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = to8(p.R / p.A);
            o[1] = to8(p.G / p.A);
            o[2] = to8(p.B / p.A);
            o[3] = to8(p.A);
        }
    }
    BleedColours(out, m_Width, m_Height);
    return out;
}

} // namespace artgen
