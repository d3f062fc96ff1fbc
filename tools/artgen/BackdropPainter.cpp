/*
 * Paints the scenery from distance shapes and seeded noise: large backgrounds with quarter-size
 * thumbnails, and a numbered series of small landscapes. PaintAll is the entry; Background and
 * Chapter each build one canvas from back to front, filling mask after mask, so the order of the
 * fills decides what covers what. A mask holds coverage from 0 to 1, and shapes reach it as signed
 * distances, negative inside. ArtGenerator runs PaintAll on a separate thread and writes the
 * pictures in the order returned. The state shared between calls is constant tables, and it has to
 * stay constant for that.
 */
#include "tools/artgen/BackdropPainter.h"

#include "tools/artgen/OutputTree.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Sdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color H(std::uint32_t rgb, float a = 1.f)
{
    return Color::Hex(rgb, a);
}

// Floor instead of truncation keeps the result between 0 and 1 for negative input too, which
// LatticeDistance passes: -0.25 gives 0.75.
float Fract(float v)
{
    return v - std::floor(v);
}

// A box for Stamp with a margin of two pixels round the radius, and one more at the far end for
// the truncating casts: centre 10.4 with radius 1 gives 7 to 14. The box may run past the canvas,
// since petals are centred up to 10 pixels outside it.
PixelBounds Around(float cx, float cy, float r)
{
    return {int(cx - r - 2), int(cy - r - 2), int(cx + r + 3), int(cy + r + 3)};
}

// Seigaiha: rows of concentric arcs, each row overlapping the one above it.
float WaveDistance(float x, float y, float r)
{
    const float rowStep = r * 0.5f;
    // The furthest row down whose circles can still reach y, as a radius spans two row steps. The
    // search goes upwards from there and the first hit wins, so a lower row covers those above it.
    // With r 46 and y 50 the rows are 23 apart and the search starts at row 4, centred at 92.
    const int row = static_cast<int>(std::floor(y / rowStep)) + 2;
    for (int j = row; j >= row - 4; --j) {
        const float cy = j * rowStep;
        // Odd rows move by half the spacing of 2r, so their circles sit between those of the even
        // rows.
        const float shift = (j & 1) ? r : 0.f;
        const float cx = std::round((x - shift) / (2.f * r)) * 2.f * r + shift;
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (d < r) {
            const float ring = r / 4.f;
            // Distance to the nearest multiple of the ring spacing, then less half the line width.
            // With r 46 the rings are 11.5 apart; d 24 lies 1 from the ring at 23 and returns
            // -0.1, just inside the line.
            const float toLine = std::fabs(Fract(d / ring + 0.5f) - 0.5f) * ring;
            return toLine - 1.1f;
        }
    }
    return 10.f;
}

// Three families of lines 60 degrees apart: a triangular lattice with a dot at every crossing.
float LatticeDistance(float x, float y, float step)
{
    float d = 1e9f;
    for (int k = 0; k < 3; ++k) {
        // Directions across the lines: 30, 90 and 150 degrees. The projection at 90 is the sum of
        // the other two, so with one common step the third family passes through every crossing of
        // the first two.
        const float a = kPi / 3.f * k + kPi / 6.f;
        const float t = x * std::cos(a) + y * std::sin(a);
        d = std::min(d, std::fabs(Fract(t / step + 0.5f) - 0.5f) * step);
    }
    return d - 0.9f;
}

void FillWhole(Canvas& c, const Paint& p, float opacity = 1.f)
{
    c.Fill(Mask(c.Width(), c.Height(), 1.f), p, opacity);
}

// Light from above and darker corners, common to every background.
void Atmosphere(Canvas& c, const Color& light)
{
    const float w = float(c.Width()), h = float(c.Height());
    FillWhole(c, Paint::Radial(light.WithAlpha(0.35f), light.WithAlpha(0.f), w * 0.5f, h * 0.12f, h * 0.55f));
    FillWhole(c, Paint::Radial(Color{0, 0, 0, 0.f}, Color{0, 0, 0, 0.38f}, w * 0.5f, h * 0.45f, h * 0.75f));
}

void Petal(Canvas& c, float cx, float cy, float size, float angle, const Color& color, float opacity)
{
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float a = size, b = size * 0.62f;
    // One mask per petal, because each has its own gradient and opacity and overlapping petals
    // should build up.
    Mask m(c.Width(), c.Height());
    m.Stamp(Around(cx, cy, size), [&](float x, float y) {
        // The point turned into the petal's own frame, with u along the long axis.
        const float u = (x - cx) * ca + (y - cy) * sa, v = -(x - cx) * sa + (y - cy) * ca;
        // An ellipse with a small notch at its outer tip.
        const float e = (std::sqrt((u / a) * (u / a) + (v / b) * (v / b)) - 1.f) * b;
        // For size 10 the notch is a circle at u 10.2 with radius 2.17, so it bites the long axis
        // from about 8 outwards. Taking the maximum with its negated distance cuts it out.
        const float notch = sdf::Circle(u, v, a * 1.02f, 0.f, b * 0.35f);
        return std::max(e, -notch);
    });
    c.Fill(m, Paint::Radial(color.Shade(0.35f), color, cx, cy, size), opacity);
}

} // namespace

// The ids become file names in PaintAll, so each must be unique. The seed matters to the Stars and
// Petals patterns only. The table is built on the first call and lives until the program ends, so
// the reference stays valid.
const std::vector<BackdropPainter::Backdrop>& BackdropPainter::Backdrops()
{
    static const std::vector<Backdrop> kBackdrops = {
        {0, "jade waves", H(0x3E8C7E), H(0x143F3D), H(0xBFF2E2), Pattern::Waves, 11u},
        {1, "starry night", H(0x34488A), H(0x121735), H(0xE8EEFF), Pattern::Stars, 23u},
        {2, "lacquer lattice", H(0xA5493A), H(0x43140F), H(0xFFD9A8), Pattern::Lattice, 37u},
        {3, "plum blossom", H(0xC88AA6), H(0x5C3158), H(0xFFE3EE), Pattern::Petals, 41u},
    };
    return kBackdrops;
}

Canvas BackdropPainter::Background(const Backdrop& b) const
{
    Canvas c(Width, Height);
    FillWhole(c, Paint::Vertical(b.Top, b.Bottom, 0.f, float(Height)));
    switch (b.Kind) {
    case Pattern::Waves: {
        const Mask waves = Mask::FromDistance(Width, Height, [](float x, float y) { return WaveDistance(x, y, 46.f); });
        c.Fill(waves, Paint::Vertical(b.Accent.WithAlpha(0.16f), b.Accent.WithAlpha(0.05f), 0.f, float(Height)));
        break;
    }
    case Pattern::Stars: {
        Mask clouds(Width, Height);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const float n = FractalNoise2(x / 170.f, y / 90.f, 4, b.Seed);
                // Noise below 0.5 leaves clear sky and 0.75 or more is full cloud, with a smooth
                // step between: 0.625 gives t 0.5 and coverage 0.5. The last factor thins the
                // clouds to 35% at the top.
                const float t = std::clamp((n - 0.5f) / 0.25f, 0.f, 1.f);
                clouds.At(x, y) = t * t * (3.f - 2.f * t) * (0.35f + 0.65f * y / Height);
            }
        }
        c.Fill(clouds, Paint::Solid(b.Accent), 0.12f);
        Rng rng(b.Seed);
        Mask stars(Width, Height);
        Mask glows(Width, Height);
        for (int i = 0; i < 170; ++i) {
            const float x = rng.Range(0.f, Width), y = rng.Range(0.f, Height * 0.8f);
            const float r = rng.Uniform() < 0.1f ? rng.Range(1.6f, 2.4f) : rng.Range(0.6f, 1.3f);
            stars.Stamp(Around(x, y, r), [&](float px, float py) { return sdf::Circle(px, py, x, y, r); });
            // Passes just the large stars, about one in ten, as the small ones end at 1.3.
            if (r > 1.5f) {
                glows.Stamp(Around(x, y, r * 6.f), [&](float px, float py) { return sdf::Circle(px, py, x, y, r); },
                            r * 8.f);
            }
        }
        // Glows go under the stars, so the discs stay crisp.
        c.Fill(glows, Paint::Solid(b.Accent), 0.35f);
        c.Fill(stars, Paint::Vertical(b.Accent, b.Accent.WithAlpha(0.3f), 0.f, Height * 0.8f), 0.9f);
        break;
    }
    case Pattern::Lattice: {
        const Mask lines = Mask::FromDistance(Width, Height, [](float x, float y) { return LatticeDistance(x, y, 54.f); });
        c.Fill(lines, Paint::Vertical(b.Accent.WithAlpha(0.1f), b.Accent.WithAlpha(0.04f), 0.f, float(Height)));
        break;
    }
    case Pattern::Petals: {
        Rng rng(b.Seed);
        for (int i = 0; i < 46; ++i) {
            const float x = rng.Range(-10.f, Width + 10.f), y = rng.Range(-10.f, Height + 10.f);
            Petal(c, x, y, rng.Range(7.f, 17.f), rng.Range(0.f, 2.f * kPi), b.Accent, rng.Range(0.12f, 0.3f));
        }
        break;
    }
    }
    // Comes last so that the glow and the dark corners fall on the pattern as well as on the
    // gradient.
    Atmosphere(c, b.Accent);
    return c;
}

// The index counts from 0. Palettes repeat after 5 pictures, lakes after 2 and pagodas after 4, so
// a combination returns after 20, with another seed. All random draws share one sequence: an added
// draw shifts everything drawn from it later in the picture.
Canvas BackdropPainter::Chapter(int index) const
{
    struct Palette {
        Color SkyTop, SkyBottom, Sun, Far, Near, Water;
        bool Night;
    };
    static const std::array<Palette, 5> kPalettes = {{
        {H(0xF6B89A), H(0xFCE6C8), H(0xFFF4D6), H(0xB58AA6), H(0x4F3458), H(0x9C7FA0), false},
        {H(0x6FB6E8), H(0xDDF1FB), H(0xFFFBE6), H(0x8FB9C9), H(0x2E5E4E), H(0x7FB3CC), false},
        {H(0xE2665A), H(0xF8C07A), H(0xFFE6A6), H(0xA4506A), H(0x3A1830), H(0xC9766E), false},
        {H(0x1B2350), H(0x51407E), H(0xF2EEDB), H(0x3C3C72), H(0x141530), H(0x3B3D78), true},
        {H(0xA8DCCB), H(0xEEF8F0), H(0xFFFFF2), H(0x86B8A8), H(0x2D6A5A), H(0x9CCFC0), false},
    }};
    const Palette& p = kPalettes[static_cast<std::size_t>(index) % kPalettes.size()];
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(index) * 7919u;
    Rng rng(seed);
    constexpr int W = ChapterWidth, Hh = ChapterHeight;
    Canvas c(W, Hh);
    FillWhole(c, Paint::Vertical(p.SkyTop, p.SkyBottom, 0.f, Hh * 0.7f));

    const float sunX = rng.Range(W * 0.2f, W * 0.8f), sunY = rng.Range(Hh * 0.15f, Hh * 0.38f);
    const float sunR = rng.Range(16.f, 26.f);
    FillWhole(c, Paint::Radial(p.Sun.WithAlpha(0.55f), p.Sun.WithAlpha(0.f), sunX, sunY, sunR * 4.f));
    c.Fill(Mask::FromDistance(W, Hh, [&](float x, float y) { return sdf::Circle(x, y, sunX, sunY, sunR); }),
           Paint::Solid(p.Sun));
    if (p.Night) {
        Mask stars(W, Hh);
        for (int i = 0; i < 40; ++i) {
            const float x = rng.Range(0.f, W), y = rng.Range(0.f, Hh * 0.5f), r = rng.Range(0.5f, 1.1f);
            stars.Stamp(Around(x, y, r), [&](float px, float py) { return sdf::Circle(px, py, x, y, r); });
        }
        c.Fill(stars, Paint::Solid(H(0xFFFFFF)), 0.8f);
    }

    // Pagodas stand on multiples of 4, which are even, so a pagoda never meets a lake.
    const bool water = index % 2 == 1;
    const float horizon = water ? Hh * 0.72f : float(Hh);
    constexpr int kLayers = 3;
    for (int layer = 0; layer < kLayers; ++layer) {
        const float depth = float(layer) / (kLayers - 1);
        const float base = Hh * (0.45f + 0.14f * layer);
        const float amp = Hh * (0.22f - 0.05f * layer);
        const float freq = 0.012f + 0.006f * layer;
        // The ridges take their noise from seeds of their own and not from rng, so changing them
        // leaves the silhouettes and glints in place.
        const std::uint32_t ls = seed + static_cast<std::uint32_t>(layer) * 31u;
        const Color col = Mix(p.Far, p.Near, depth);
        Mask m(W, Hh);
        for (int x = 0; x < W; ++x) {
            const float n = 0.65f * ValueNoise1(x * freq, ls) + 0.35f * ValueNoise1(x * freq * 2.7f, ls + 5u);
            const float top = base - amp * n;
            // The extra row holds the partly covered waterline; the minimum keeps it on the canvas
            // when the horizon is the bottom edge.
            for (int y = 0; y < std::min(Hh, int(horizon) + 1); ++y) {
                // Coverage fades over one pixel at the ridge and at the waterline: with horizon
                // 100.3, row 99 is full and row 100 gets 0.3.
                m.At(x, y) = std::clamp(y + 0.5f - top, 0.f, 1.f) * std::clamp(horizon - y, 0.f, 1.f);
            }
        }
        c.Fill(m, Paint::Vertical(col.Shade(0.08f), col.Shade(-0.1f), base - amp, base + Hh * 0.3f));
    }

    // A silhouette in front: a pagoda on every fourth picture, pines elsewhere.
    const Color front = p.Near.Shade(-0.35f);
    const float groundY = water ? horizon : Hh * 0.92f;
    if (index % 4 == 0) {
        const float px = rng.Range(W * 0.25f, W * 0.75f);
        Mask pagoda(W, Hh);
        float y = groundY;
        for (int level = 0; level < 4; ++level) {
            // Storeys shrink upwards: half widths 26, 21, 16, 11 and walls 13 to 10 high. With a 9
            // pixel roof on each, y climbs 22, 21, 20 and 19, so the spire starts 82 above the
            // ground.
            const float half = 26.f - level * 5.f, wallH = 13.f - level;
            pagoda.Stamp({0, 0, W, Hh}, [&](float x, float yy) {
                return sdf::RoundBox(x, yy, px, y - wallH / 2.f, half * 0.55f, wallH / 2.f, 0.f);
            });
            const std::vector<sdf::Vec2> roof = {{px - half - 6.f, y - wallH}, {px + half + 6.f, y - wallH},
                                                 {px + half * 0.5f, y - wallH - 9.f}, {px - half * 0.5f, y - wallH - 9.f}};
            pagoda.Stamp({0, 0, W, Hh}, [&](float x, float yy) { return sdf::Polygon(x, yy, roof); });
            y -= wallH + 9.f;
        }
        pagoda.Stamp({0, 0, W, Hh}, [&](float x, float yy) { return sdf::Segment(x, yy, {px, y}, {px, y - 14.f}, 1.5f); });
        c.Fill(pagoda, Paint::Solid(front));
    } else {
        Mask pines(W, Hh);
        const int count = rng.Int(3, 6);
        for (int i = 0; i < count; ++i) {
            const float tx = rng.Range(10.f, W - 10.f), th = rng.Range(28.f, 52.f), tw = th * 0.38f;
            for (int tier = 0; tier < 3; ++tier) {
                // The tiers overlap: for a height of 50 the second begins 18.5 above the ground,
                // below the first one's apex at 28.5.
                const float ty = groundY - th * (0.25f + 0.28f * tier);
                const float s = 1.f - 0.25f * tier;
                const std::vector<sdf::Vec2> tri = {{tx - tw * s, ty + 8.f}, {tx + tw * s, ty + 8.f}, {tx, ty - th * 0.32f}};
                pines.Stamp({0, 0, W, Hh}, [&](float x, float y) { return sdf::Polygon(x, y, tri); });
            }
            // The trunk reaches slightly below the ground line; beside a lake, the water painted
            // afterwards hides its foot.
            pines.Stamp({0, 0, W, Hh}, [&](float x, float y) {
                return sdf::RoundBox(x, y, tx, groundY - th * 0.1f, 1.8f, th * 0.15f, 0.f);
            });
        }
        c.Fill(pines, Paint::Solid(front));
    }
    if (water) {
        Mask lake(W, Hh);
        for (int y = int(horizon); y < Hh; ++y) {
            for (int x = 0; x < W; ++x) {
                lake.At(x, y) = std::clamp(y + 0.5f - horizon, 0.f, 1.f);
            }
        }
        c.Fill(lake, Paint::Vertical(p.Water, p.Water.Shade(-0.3f), horizon, float(Hh)));
        Mask glints(W, Hh);
        for (int i = 0; i < 14; ++i) {
            const float gy = rng.Range(horizon + 4.f, Hh - 4.f);
            // Glints stay within 30 pixels of the sun's column, so they read as its reflection.
            const float gx = sunX + rng.Range(-30.f, 30.f), gw = rng.Range(6.f, 22.f);
            glints.Stamp(Around(gx, gy, gw), [&](float x, float y) { return sdf::Segment(x, y, {gx - gw, gy}, {gx + gw, gy}, 0.8f); });
        }
        c.Fill(glints, Paint::Solid(p.Sun), 0.6f);
    }
    // Rounded corners, so the picture sits well in its frame.
    Mask outside = Mask::FromDistance(W, Hh, [](float x, float y) {
        // The negated distance makes everything beyond the rounded box the inside of the mask.
        // Erasing comes last, so it cuts all layers alike.
        return -sdf::RoundBox(x, y, W / 2.f, Hh / 2.f, W / 2.f, Hh / 2.f, 22.f);
    });
    c.Erase(outside);
    return c;
}

std::vector<Picture> BackdropPainter::PaintAll() const
{
    std::vector<Picture> pictures;
    for (const Backdrop& b : Backdrops()) {
        Canvas picture = Background(b);
        // The thumbnail must be taken before the picture is moved into the list below.
        Canvas thumb = picture.Resized(Width / 4, Height / 4);
        thumb.Erase(Mask::FromDistance(thumb.Width(), thumb.Height(), [&](float x, float y) {
            return -sdf::RoundBox(x, y, thumb.Width() / 2.f, thumb.Height() / 2.f, thumb.Width() / 2.f,
                                  thumb.Height() / 2.f, 14.f);
        }));
        pictures.push_back({"StreamingAssets/Android/background/bg_" + std::to_string(b.Id), std::move(picture), {}, true});
        pictures.push_back({"Sprites/bg_preview_" + std::to_string(b.Id), std::move(thumb), {}, false});
    }
    for (int i = 1; i <= ChapterCount; ++i) {
        // File names count from 1 and Chapter from 0, so picture 1 is index 0, with the first
        // palette and a pagoda.
        pictures.push_back({"StreamingAssets/Android/chapterpreview/" + std::to_string(i), Chapter(i - 1), {}, false});
    }
    return pictures;
}

} // namespace artgen
