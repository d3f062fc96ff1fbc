/*
 * Turns catalogue rows into finished pictures, with nine-slice margins for the recipes that are
 * meant to be stretched. Paint reads one row, builds coverage masks from signed distance functions
 * or font glyphs, and fills them onto one canvas from back to front, so the order of the fills is
 * part of each drawing. The small helpers above it wrap the repeated steps: shapes, shadows, shine
 * and gradients. GlyphMask finds a font for the row's character, and Paint falls back to a disc
 * when there is none. WriteAll runs Paint over the whole catalogue and hands each picture with its
 * margins to the output tree.
 */
#include "tools/artgen/SpritePainter.h"

#include "tools/artgen/CardStyles.h"
#include "tools/artgen/Sdf.h"
#include "tools/artgen/TilePainter.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

Color Hex(std::uint32_t rgb)
{
    return Color::Hex(rgb);
}

Mask Shape(int w, int h, const Mask::DistanceFn& fn, float softness = 1.f)
{
    return Mask::FromDistance(w, h, fn, softness);
}

// Takes two opposite corners in canvas pixels and converts them to the centre and half size that
// RoundBox wants: x0 1 and x1 299 become centre 150 and half width 149.
Mask Box(int w, int h, float x0, float y0, float x1, float y1, float r)
{
    return Shape(w, h, [=](float x, float y) {
        return sdf::RoundBox(x, y, (x0 + x1) / 2.f, (y0 + y1) / 2.f, (x1 - x0) / 2.f, (y1 - y0) / 2.f, r);
    });
}

Mask Disc(int w, int h, float cx, float cy, float r)
{
    return Shape(w, h, [=](float x, float y) { return sdf::Circle(x, y, cx, cy, r); });
}

// Has to be called before the shape itself is filled, or the dark copy lands on top of it. The
// mask is blurred first and then moved down by dy.
void Shadow(Canvas& c, const Mask& m, int dy, int blur, float opacity)
{
    c.Fill(m.Blurred(blur).Shifted(0, dy), Paint::Solid(kBlack), opacity);
}

// Upper-half shine on a shape, fading downwards.
void Gloss(Canvas& c, const Mask& m, float y0, float y1, float opacity)
{
    // Both stops are white and differ only in alpha, so the shine thins out towards y1 without
    // greying the colour beneath.
    c.Fill(m, Paint::Vertical(kWhite.WithAlpha(opacity), kWhite.WithAlpha(0.f), y0, y1));
}

// Stretches the gradient over the rows the mask really covers, not the whole canvas, so a short
// glyph still runs from the full top colour to the full bottom colour.
void GradientOver(Canvas& c, const Mask& m, const Color& top, const Color& bottom)
{
    const PixelBounds b = m.InkBounds();
    // An empty mask could give equal bounds; the max keeps the gradient at least one pixel long.
    c.Fill(m, Paint::Vertical(top, bottom, float(b.Y0), float(std::max(b.Y1, b.Y0 + 1))));
}

// Area of a mask in pixels, with soft edge pixels counted by their fraction: a solid 10 by 10
// block gives 100. The Glyph recipe compares two such areas to tell line art from solid
// pictograms.
float Coverage(const Mask& m)
{
    float sum = 0.f;
    for (int y = 0; y < m.Height(); ++y) {
        for (int x = 0; x < m.Width(); ++x) {
            sum += m.At(x, y);
        }
    }
    return sum;
}

// Rounds up so that a fractional radius never leaves part of a corner in the stretched area.
// Indices 0 and 2 are the horizontal margins, 1 is the top and 3 the bottom.
SliceBorder Uniform(float v)
{
    const int i = static_cast<int>(std::ceil(v));
    return {i, i, i, i};
}

} // namespace

SpritePainter::SpritePainter(const GlyphRenderer& glyphs, const TilePainter& tiles) : m_Glyphs(glyphs), m_Tiles(tiles)
{
}

// Returns the glyph fitted to the given box, not to the sprite; the caller places it on the
// canvas. An empty result means that none of the listed fonts has the character.
std::optional<Mask> SpritePainter::GlyphMask(const SpriteEntry& entry, int boxWidth, int boxHeight) const
{
    // The order of the list is the order of preference, so changing it can change the look of
    // glyphs that several of these fonts contain.
    const auto font = m_Glyphs.FirstWith(entry.Glyph, {Font::DejaVuBold, Font::Symbola, Font::DejaVu});
    if (!font) {
        fmt::print(stderr, "artgen: no font draws U+{:04X} for {}; drawing a disc instead\n",
                   static_cast<std::uint32_t>(entry.Glyph), entry.Name);
        // A missing glyph is reported but does not stop the run; the other sprites are still
        // drawn.
        return std::nullopt;
    }
    return m_Glyphs.Fit(*font, entry.Glyph, boxWidth, boxHeight);
}

// Each case draws on the same canvas and sets border only if the picture can be stretched. The
// margins are limited once, after the switch, so a case may ask for more than the picture has room
// for.
SpritePainter::Result SpritePainter::Paint(const SpriteEntry& entry) const
{
    const int w = entry.Width, h = entry.Height;
    // The centre is kept as a float so odd sizes stay symmetric: a width of 197 gives 98.5. s is
    // the shorter side, which keeps round shapes inside pictures that are not square.
    const float cx = w / 2.f, cy = h / 2.f, s = float(std::min(w, h));
    const Color a = Hex(entry.A), b = Hex(entry.B), c = Hex(entry.C);
    Canvas out(w, h);
    std::optional<SliceBorder> border;

    // Centres the glyph in a square box and returns a mask of full canvas size, so it can be
    // combined with the other masks. The fallback disc is 0.7 of the box wide, close to the room a
    // glyph would take.
    const auto placeGlyph = [&](int box) -> Mask {
        if (auto g = GlyphMask(entry, box, box)) {
            return g->Placed(w, h, (w - box) / 2, (h - box) / 2);
        }
        return Disc(w, h, cx, cy, box * 0.35f);
    };

    // There is no default case, so a compiler can warn when a new Recipe has none. Such a recipe
    // would leave the canvas unpainted and the border empty.
    switch (entry.Kind) {
    case Recipe::White:
        out.Fill(Mask(w, h, 1.f), Paint::Solid(a));
        break;
    case Recipe::Circle:
        // One pixel is left free around the disc so its soft edge is not cut off by the canvas: 64
        // pixels give a radius of 31.
        out.Fill(Disc(w, h, cx, cy, s / 2.f - 1.f), Paint::Solid(a));
        break;
    case Recipe::Rounded:
        out.Fill(Box(w, h, 0, 0, w, h, entry.P1), Paint::Solid(a));
        border = Uniform(entry.P1 + 2);
        break;
    case Recipe::Frame: {
        const float t = entry.P2;
        // Adding t / 2 before fabs moves the stroke fully inside the edge, so the frame does not
        // get clipped. With t = 6, distances from -6 to 0 are covered, while -7 gives |-4| - 3 = 1
        // and lies outside.
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::fabs(sdf::RoundBox(x, y, cx, cy, cx, cy, entry.P1) + t / 2.f) - t / 2.f;
                 }),
                 Paint::Solid(a));
        border = Uniform(entry.P1 + 2);
        break;
    }
    case Recipe::Glow: {
        Mask m(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Sampled at pixel centres, hence the 0.5. Distance is scaled so that 1 is the
                // edge of the inscribed circle; the clamp below makes the corners empty, and
                // squaring leaves a quarter of the strength halfway out.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / (s / 2.f);
                const float v = std::clamp(1.f - d, 0.f, 1.f);
                m.At(x, y) = v * v;
            }
        }
        out.Fill(m, Paint::Solid(a));
        break;
    }
    case Recipe::Button: {
        // The lip is the darker edge under the raised face, 7% of the height but at least 4
        // pixels: a height of 120 gives 8.
        const float lip = std::max(4.f, std::round(h * 0.07f));
        // Face and lip are the same box, moved apart by the lip height. The lower one is filled
        // first, so only its bottom strip stays visible.
        const Mask body = Box(w, h, 1, 1, w - 1, h - 1 - lip, entry.P1);
        const Mask under = Box(w, h, 1, 1 + lip, w - 1, h - 1, entry.P1);
        out.Fill(under, Paint::Solid(c));
        out.Fill(body, Paint::Vertical(a, b, 0.f, h - lip));
        // The shine sits 7 pixels inside the face at the sides, so its radius shrinks with it; the
        // floor of 4 keeps the radius positive when P1 is small.
        const Mask shine = Box(w, h, 8, 5, w - 8, (h - lip) * 0.5f, std::max(entry.P1 - 8.f, 4.f));
        Gloss(out, shine, 5.f, (h - lip) * 0.5f, 0.45f);
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::fabs(sdf::RoundBox(x, y, cx, (h - lip) / 2.f, cx - 1.f, (h - lip) / 2.f - 1.f, entry.P1) +
                                      0.75f) - 0.75f;
                 }),
                 Paint::Solid(c), 0.6f);
        // The bottom margin also holds the lip, so stretching does not thicken it. P1 44 and a lip
        // of 8 give 46 on three sides and 54 below.
        border = SliceBorder{int(entry.P1) + 2, int(entry.P1) + 2, int(entry.P1) + 2, int(entry.P1 + lip) + 2};
        break;
    }
    case Recipe::Panel: {
        // The whole shape is filled with the border colour and then covered by a box 6 pixels
        // smaller on each side, which leaves the border showing. The radii shrink by the same 6
        // and 9 pixels as the boxes to keep the corners parallel, so P1 has to be larger than 9.
        out.Fill(Box(w, h, 0, 0, w, h, entry.P1), Paint::Solid(c));
        const Mask inner = Box(w, h, 6, 6, w - 6, h - 6, entry.P1 - 6.f);
        out.Fill(inner, Paint::Vertical(a, b, 6.f, h - 6.f));
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::fabs(sdf::RoundBox(x, y, cx, cy, cx - 9.f, cy - 9.f, entry.P1 - 9.f)) - 0.8f;
                 }),
                 Paint::Solid(kWhite), 0.6f);
        border = Uniform(entry.P1 + 2);
        break;
    }
    case Recipe::Inset: {
        // A P2 of 0 means opaque, not invisible, so rows may leave it at 0. The shade along the
        // top keeps its own opacity of 0.6 either way.
        const float opacity = entry.P2 > 0.f ? entry.P2 : 1.f;
        const Mask box = Box(w, h, 0, 0, w, h, entry.P1);
        out.Fill(box, Paint::Solid(a), opacity);
        Mask shade = box;
        // Cutting a lowered, blurred copy out of the box leaves a strip at the top that fades
        // downwards, which makes the box look sunken.
        shade.Subtract(box.Shifted(0, 5).Blurred(3));
        out.Fill(shade, Paint::Solid(b), 0.6f);
        border = Uniform(entry.P1 + 2);
        break;
    }
    case Recipe::Bar: {
        const float r = h / 2.f;
        out.Fill(Box(w, h, 0, 0, w, h, r), Paint::Solid(c));
        const Mask inner = Box(w, h, 3, 3, w - 3, h - 3, r - 3);
        out.Fill(inner, Paint::Vertical(a, b, 3.f, h - 3.f));
        Gloss(out, Box(w, h, 7, 5, w - 7, h * 0.45f, r * 0.4f), 5.f, h * 0.45f, 0.4f);
        // The round ends take up the full height, so there are no straight rows to mark off and
        // the vertical margins stay 0. A height of 36 gives side margins of 19.
        border = SliceBorder{int(r) + 1, 0, int(r) + 1, 0};
        break;
    }
    case Recipe::Plate: {
        // The rim stops short of the canvas to leave room for the shadow below it: at 128 pixels
        // the radius is 60 and the rim ends at 123, with 5 pixels left.
        const float r = s / 2.f - 4.f;
        const Mask rim = Disc(w, h, cx, cy - 1.f, r);
        Shadow(out, rim, 3, 2, 0.35f);
        out.Fill(rim, Paint::Solid(c));
        const Mask face = Disc(w, h, cx, cy - 1.f, r - s * 0.05f);
        out.Fill(face, Paint::Vertical(a, b, cy - r, cy + r));
        // The shine is clipped to the face so that it does not run over the rim.
        Gloss(out, Disc(w, h, cx, cy - r * 0.35f, r * 0.7f).Intersect(face), cy - r, cy, 0.35f);
        const Mask glyph = placeGlyph(static_cast<int>(s * 0.54f));
        // A darker copy, slightly grown and moved down 2 pixels, goes under the white glyph so it
        // stands out on light faces.
        out.Fill(glyph.Dilated(1.2f).Shifted(0, 2), Paint::Solid(c.Shade(-0.4f)), 0.6f);
        out.Fill(glyph, Paint::Solid(kWhite));
        break;
    }
    case Recipe::Glyph: {
        // Leaves room on each side for the outline of P1 pixels plus 4 more for the shadow: 96
        // pixels with P1 4 give a box of 80.
        const int box = static_cast<int>(s - 2.f * (entry.P1 + 4.f));
        const Mask glyph = placeGlyph(box);
        const Mask filled = glyph.WithInteriorFilled(0.5f);
        // Grown from the filled silhouette, so the outline colour also lies behind the glyph's
        // enclosed holes.
        const Mask outline = filled.Dilated(entry.P1);
        Shadow(out, outline, 3, 2, 0.35f);
        out.Fill(outline, Paint::Solid(c));
        // Compares the silhouette with the ink alone. Ink of 1000 pixels in a silhouette of 2500
        // counts as line art, while 1200 would count as a solid glyph.
        if (Coverage(filled) > 1.6f * Coverage(glyph)) {
            // Line art: colour the inside and keep the lines dark, like an inked drawing.
            GradientOver(out, filled, a, b);
            out.Fill(glyph, Paint::Solid(c));
        } else {
            // Only the ink gets the gradient here; enclosed holes keep the outline colour painted
            // before.
            GradientOver(out, glyph, a, b);
        }
        break;
    }
    case Recipe::Star: {
        // The points are pulled in by round and the shape is then grown by the same amount, which
        // rounds the tips without making the star larger than intended.
        const float outer = s * 0.47f, round = s * 0.05f;
        const auto points = sdf::StarPoints(cx, cy + s * 0.03f, outer - round, (outer - round) * 0.5f, 5);
        const auto star = [&](float grow) {
            return Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, points) - round - grow; });
        };
        const Mask whole = star(0.f);
        // The floors matter for small stars: at 48 pixels the blur would come out as int(0.96) =
        // 0.
        Shadow(out, whole, std::max(1, int(s * 0.03f)), std::max(1, int(s * 0.02f)), 0.3f);
        out.Fill(whole, Paint::Solid(c));
        // A negative grow shrinks the star, and the part of the whole star left uncovered becomes
        // its outline.
        const Mask inner = star(-s * 0.06f);
        out.Fill(inner, Paint::Vertical(a, b, cy - outer, cy + outer));
        Gloss(out, Mask(inner).Intersect(Box(w, h, 0, 0, w, cy, 0)), cy - outer, cy, 0.35f);
        break;
    }
    case Recipe::Lock: {
        const float bodyTop = h * 0.42f;
        const Mask shackle = Shape(w, h, [&](float x, float y) {
            const float r = w * 0.27f, t = w * 0.075f, top = bodyTop - h * 0.02f;
            // The ring is cut off below top, so only the upper half of the circle remains. t is
            // half the thickness of the bar.
            const float arc = std::max(std::fabs(sdf::Circle(x, y, cx, top, r)) - t, y - top);
            // The legs start 2 pixels above the cut to join the arc without a gap, and run on
            // behind the body, which is painted later and hides their ends.
            const float legs = std::min(sdf::RoundBox(x, y, cx - r, top + 6.f, t, 8.f, 0.f),
                                        sdf::RoundBox(x, y, cx + r, top + 6.f, t, 8.f, 0.f));
            return std::min(arc, legs);
        });
        out.Fill(shackle, Paint::Vertical(c.Shade(0.3f), c.Shade(-0.2f), 0.f, bodyTop));
        const Mask body = Box(w, h, w * 0.08f, bodyTop, w * 0.92f, h - 3.f, w * 0.16f);
        Shadow(out, body, 2, 2, 0.3f);
        out.Fill(body, Paint::Vertical(a, b, bodyTop, float(h)));
        Gloss(out, Box(w, h, w * 0.14f, bodyTop + 4.f, w * 0.86f, bodyTop + (h - bodyTop) * 0.4f, w * 0.1f),
              bodyTop, bodyTop + (h - bodyTop) * 0.45f, 0.4f);
        const float ky = bodyTop + (h - bodyTop) * 0.45f;
        // The keyhole is a circle joined with a narrow slot that starts inside it.
        const Mask hole = Shape(w, h, [&](float x, float y) {
            return std::min(sdf::Circle(x, y, cx, ky, w * 0.08f),
                            sdf::RoundBox(x, y, cx, ky + w * 0.12f, w * 0.035f, w * 0.1f, 2.f));
        });
        out.Fill(hole, Paint::Solid(b.Shade(-0.55f)));
        break;
    }
    case Recipe::RedDot: {
        // The two radii differ by 3 pixels, which is the width of the white rim.
        const Mask outer = Disc(w, h, cx, cy, s / 2.f - 2.f);
        Shadow(out, outer, 1, 1, 0.3f);
        out.Fill(outer, Paint::Solid(kWhite));
        const Mask inner = Disc(w, h, cx, cy, s / 2.f - 5.f);
        out.Fill(inner, Paint::Vertical(a.Shade(0.2f), a.Shade(-0.15f), cy - s / 2.f, cy + s / 2.f));
        Gloss(out, Disc(w, h, cx, cy - s * 0.12f, s * 0.25f), 0.f, cy, 0.5f);
        break;
    }
    case Recipe::BoxClosed:
    case Recipe::BoxOpen: {
        // Both chests share the body, bands and lock plate. Only the position of the lid and the
        // extras of the open one differ, and an open lid has to be painted before the body because
        // it stands behind it.
        const bool open = entry.Kind == Recipe::BoxOpen;
        const float x0 = w * 0.1f, x1 = w * 0.9f;
        const float bodyTop = h * 0.5f, bodyBottom = h * 0.95f;
        if (open) {
            Mask light(w, h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The light fades from the chest's opening in an ellipse; each axis is divided
                    // by its own radius, so 1 is the rim.
                    const float d = std::hypot((x + 0.5f - cx) / (w * 0.5f), (y + 0.5f - bodyTop) / (h * 0.55f));
                    light.At(x, y) = std::clamp(1.f - d, 0.f, 1.f);
                }
            }
            out.Fill(light, Paint::Solid(c.Shade(0.5f)), 0.9f);
            const std::vector<sdf::Vec2> lid = {{x0 + 6.f, bodyTop - 4.f}, {x1 - 6.f, bodyTop - 4.f},
                                                {x1 - 16.f, h * 0.08f}, {x0 + 16.f, h * 0.08f}};
            const Mask lidMask = Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, lid) - 4.f; });
            out.Fill(lidMask, Paint::Vertical(b.Shade(-0.2f), a, h * 0.08f, bodyTop));
            // Adding 8 shrinks the outline that the lid grew by 4, so a 12 pixel rim of the lid
            // stays visible around its dark inside.
            const Mask inside = Shape(w, h, [&](float x, float y) {
                return sdf::Polygon(x, y, lid) + 8.f;
            });
            out.Fill(inside, Paint::Vertical(b.Shade(-0.55f), b.Shade(-0.3f), h * 0.08f, bodyTop), 0.9f);
            for (float bx : {cx - w * 0.26f, cx + w * 0.26f}) {
                // The lid narrows towards its top, so the bands lean inwards with it. At a width
                // of 200 a band 52 pixels from the centre moves in by about 6.
                const float off = (bx - cx) * 0.12f;
                out.Fill(Shape(w, h, [&](float x, float y) {
                             return sdf::Segment(x, y, {bx, bodyTop - 4.f}, {bx - off, h * 0.08f + 2.f}, 6.f);
                         }),
                         Paint::Solid(c));
            }
            // Only the upper half of this bright strip stays visible along most of its length,
            // since the body is painted over the rest.
            const Mask mouth = Box(w, h, x0 + 4.f, bodyTop - 10.f, x1 - 4.f, bodyTop + 10.f, 10.f);
            out.Fill(mouth, Paint::Solid(c.Shade(0.6f)));
        }
        const Mask body = Box(w, h, x0, bodyTop, x1, bodyBottom, 14.f);
        Shadow(out, body, 4, 3, 0.3f);
        out.Fill(body, Paint::Vertical(a, b, bodyTop, bodyBottom));
        // Planks.
        for (float py : {bodyTop + (bodyBottom - bodyTop) * 0.5f}) {
            // The max clips the seam to the body, 3 pixels in from each side, so it does not stick
            // out past the chest.
            out.Fill(Shape(w, h, [&](float x, float y) {
                         return std::max(std::fabs(y - py) - 1.2f, sdf::RoundBox(x, y, cx, (bodyTop + bodyBottom) / 2.f,
                                                                             (x1 - x0) / 2.f - 3.f, (bodyBottom - bodyTop) / 2.f, 12.f));
                     }),
                     Paint::Solid(b.Shade(-0.35f)), 0.6f);
        }
        // The closed lid overhangs the body by 4 pixels at the sides and overlaps it by 6, so it
        // has to be painted after the body.
        if (!open) {
            const float lidTop = h * 0.2f;
            const Mask lid = Box(w, h, x0 - 4.f, lidTop, x1 + 4.f, bodyTop + 6.f, 26.f);
            Shadow(out, lid, 3, 2, 0.25f);
            out.Fill(lid, Paint::Vertical(a.Shade(0.15f), b, lidTop, bodyTop + 6.f));
            Gloss(out, Box(w, h, x0 + 6.f, lidTop + 5.f, x1 - 6.f, lidTop + 22.f, 10.f), lidTop, lidTop + 24.f, 0.35f);
        }
        const float bandTop = open ? bodyTop : h * 0.2f;
        for (float bx : {cx - w * 0.26f, cx + w * 0.26f}) {
            const Mask band = Box(w, h, bx - 8.f, bandTop, bx + 8.f, bodyBottom, 3.f);
            out.Fill(band, Paint::Vertical(c.Shade(0.3f), c.Shade(-0.25f), bandTop, bodyBottom));
        }
        // On the closed chest the plate straddles the joint between lid and body; on the open one
        // it moves down to sit wholly on the body.
        const float plateY = open ? bodyTop + 22.f : bodyTop + 2.f;
        const Mask plate = Box(w, h, cx - 16.f, plateY - 16.f, cx + 16.f, plateY + 18.f, 6.f);
        out.Fill(plate, Paint::Vertical(c.Shade(0.35f), c.Shade(-0.25f), plateY - 16.f, plateY + 18.f));
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::min(sdf::Circle(x, y, cx, plateY - 1.f, 4.5f), sdf::RoundBox(x, y, cx, plateY + 7.f, 2.f, 6.f, 1.f));
                 }),
                 Paint::Solid(b.Shade(-0.6f)));
        if (open) {
            for (int i = 0; i < 5; ++i) {
                // Positions come from a formula rather than a random source, so each run gives the
                // same picture: (i * 7) % 3 yields 0, 1, 2, 0, 1 for the heights.
                const float sx = cx + (i - 2) * w * 0.16f, sy = h * (0.18f + 0.06f * ((i * 7) % 3));
                const float r = 6.f + (i % 2) * 4.f;
                const auto star = sdf::StarPoints(sx, sy, r, r * 0.3f, 4);
                out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, star); }), Paint::Solid(kWhite));
            }
        }
        break;
    }
    case Recipe::Badge: {
        // The medal sits a little above the middle to leave room for the ribbon tails, whose upper
        // ends it covers.
        const float r = s * 0.36f, my = cy - s * 0.06f;
        for (int side : {-1, 1}) {
            const float bx = cx + side * r * 0.45f;
            const std::vector<sdf::Vec2> tail = {{bx - 13.f, my}, {bx + 13.f, my}, {bx + 13.f + side * 8.f, h - 4.f},
                                                 {bx + side * 4.f, h - 16.f}, {bx - 13.f + side * 8.f, h - 4.f}};
            out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, tail); }),
                     Paint::Vertical(c.Shade(0.1f), c.Shade(-0.3f), my, float(h)));
        }
        const Mask rim = Disc(w, h, cx, my, r);
        Shadow(out, rim, 3, 2, 0.3f);
        out.Fill(rim, Paint::Vertical(b, b.Shade(-0.35f), my - r, my + r));
        const Mask face = Disc(w, h, cx, my, r * 0.82f);
        out.Fill(face, Paint::Vertical(a, b, my - r, my + r));
        const auto star = sdf::StarPoints(cx, my - r * 0.08f, r * 0.5f, r * 0.22f, 5);
        out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, star) - 1.5f; }),
                 Paint::Solid(a.Shade(0.45f)));
        const int pips = std::clamp(static_cast<int>(entry.P1), 0, 6);
        for (int i = 0; i < pips; ++i) {
            // Spreads the pips evenly from -0.5 to 0.5. A single pip is handled apart because pips
            // - 1 would be 0, and it lands in the middle.
            const float t = pips == 1 ? 0.f : (i / float(pips - 1) - 0.5f);
            const float ang = t * kPi * 0.55f;
            // The angle is measured from straight down, since y grows downwards. The arc spans 99
            // degrees in all, so three pips sit at -49.5, 0 and 49.5 degrees.
            const float px = cx + std::sin(ang) * r * 0.62f, py = my + std::cos(ang) * r * 0.62f;
            out.Fill(Disc(w, h, px, py, r * 0.08f), Paint::Solid(c.Shade(-0.1f)));
        }
        Gloss(out, Mask(face).Intersect(Box(w, h, 0, 0, w, my, 0)), my - r, my, 0.3f);
        break;
    }
    case Recipe::Rays: {
        const int rays = std::max(1, static_cast<int>(entry.P1));
        Mask m(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                const float d = std::sqrt(dx * dx + dy * dy) / (s / 2.f);
                // The cosine peaks once per ray, 16 times around for P1 16. Values under 0.25 are
                // dark and over 0.75 fully lit, with a soft edge between.
                const float wedge = std::clamp((std::cos(rays * std::atan2(dy, dx)) - 0.25f) / 0.5f, 0.f, 1.f);
                const float fade = std::clamp(1.f - d, 0.f, 1.f);
                // The rays fade in over the inner sixth, where they would crowd together, and a
                // separate core of strength 0.5 fills the centre. The sum peaks at about 0.98, so
                // it stays below 1.
                m.At(x, y) = wedge * fade * fade * std::clamp(d * 6.f, 0.f, 1.f) + 0.5f * fade * fade * fade;
            }
        }
        out.Fill(m, Paint::Solid(a), 0.9f);
        break;
    }
    case Recipe::Spark: {
        Mask glow(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / (s / 2.f);
                glow.At(x, y) = std::pow(std::clamp(1.f - d, 0.f, 1.f), 2.5f);
            }
        }
        out.Fill(glow, Paint::Solid(a), 0.8f);
        const auto big = sdf::StarPoints(cx, cy, s * 0.46f, s * 0.07f, 4);
        // The smaller star is turned by 45 degrees so its points fall between those of the large
        // one.
        const auto small = sdf::StarPoints(cx, cy, s * 0.24f, s * 0.06f, 4, kPi / 4.f);
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::min(sdf::Polygon(x, y, big), sdf::Polygon(x, y, small));
                 }),
                 Paint::Radial(kWhite, a, cx, cy, s * 0.46f));
        break;
    }
    case Recipe::Check: {
        const sdf::Vec2 p0{w * 0.2f, h * 0.52f}, p1{w * 0.42f, h * 0.74f}, p2{w * 0.82f, h * 0.28f};
        const float t = s * 0.08f;
        // Draws two strokes that share the corner p1, with r as half the thickness. The outline is
        // the same mark drawn with a larger r, so it follows the mark evenly.
        const auto check = [&](float r) {
            return Shape(w, h, [&, r](float x, float y) { return std::min(sdf::Segment(x, y, p0, p1, r), sdf::Segment(x, y, p1, p2, r)); });
        };
        const Mask outline = check(t + s * 0.05f);
        Shadow(out, outline, 2, 2, 0.3f);
        out.Fill(outline, Paint::Solid(c));
        out.Fill(check(t), Paint::Vertical(a.Shade(0.25f), a.Shade(-0.1f), 0.f, float(h)));
        break;
    }
    case Recipe::Ring: {
        const float t = entry.P1;
        // The radius is that of the ring's middle line. At 96 pixels with P1 10 it is 42, so the
        // ring covers 37 to 47 and leaves one pixel free.
        out.Fill(Shape(w, h, [&](float x, float y) { return std::fabs(sdf::Circle(x, y, cx, cy, s / 2.f - t / 2.f - 1.f)) - t / 2.f; }),
                 Paint::Solid(a));
        break;
    }
    case Recipe::Switch: {
        const bool on = entry.P1 > 0.5f;
        const float r = h / 2.f - 2.f;
        const Mask track = Box(w, h, 2, 2, w - 2, h - 2, r);
        out.Fill(track, Paint::Vertical(a.Shade(-0.15f), a.Shade(0.1f), 0.f, float(h)));
        Mask inner = track;
        inner.Subtract(track.Shifted(0, 4).Blurred(3));
        out.Fill(inner, Paint::Solid(kBlack), 0.3f);
        // The knob shares its centre with the rounded end of the track: at 150 by 80 that is 110
        // when on and 40 when off.
        const float kx = on ? w - 2.f - r : 2.f + r;
        const Mask knob = Disc(w, h, kx, cy, r - 4.f);
        Shadow(out, knob, 2, 2, 0.35f);
        out.Fill(knob, Paint::Vertical(kWhite, Hex(0xE6E6E6), cy - r, cy + r));
        break;
    }
    case Recipe::Hand: {
        const int box = static_cast<int>(s - 12.f);
        Mask glyph = placeGlyph(box);
        // The drawing is open at the wrist; close it along the bottom so its inside can be filled.
        const PixelBounds ink = glyph.InkBounds(0.5f);
        if (!ink.Empty()) {
            // Both limits start at the opposite side, so the first ink pixel found in the last six
            // rows sets them both.
            int left = ink.X1, right = ink.X0;
            for (int y = ink.Y1 - 6; y < ink.Y1; ++y) {
                for (int x = ink.X0; x < ink.X1; ++x) {
                    if (glyph.Sample(x, y) > 0.5f) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            // Half the line's thickness above the bottom of the ink, so the closing line ends
            // level with it.
            const float by = ink.Y1 - 1.5f;
            glyph.Unite(Shape(w, h, [&](float x, float y) {
                return sdf::Segment(x, y, {float(left) + 1.f, by}, {float(right), by}, 1.5f);
            }));
        }
        // Must come after the wrist is closed. The filled mask covers the lines too, which is why
        // the glyph itself is painted again at the end.
        const Mask filled = glyph.WithInteriorFilled(0.5f);
        Shadow(out, filled.Dilated(2.f), 4, 3, 0.35f);
        out.Fill(filled.Dilated(2.f), Paint::Solid(c));
        out.Fill(filled, Paint::Solid(a));
        out.Fill(glyph, Paint::Solid(c));
        break;
    }
    case Recipe::Ribbon: {
        // The band starts e pixels in from each side, and the tails, folds and side margins are
        // measured in the same unit, so they keep their proportions at any height.
        const float e = h * 0.38f;
        for (int side : {-1, 1}) {
            const float xo = side < 0 ? 0.f : float(w);
            const float xi = side < 0 ? e * 1.6f : w - e * 1.6f;
            // The tails reach from 0.3 to 0.94 of the height, lower than the band that is painted
            // over them, so they show beneath it. The third point is pulled inwards to form the
            // notch.
            const std::vector<sdf::Vec2> tail = {{xi, h * 0.3f}, {xo, h * 0.3f}, {xo + -side * e * 0.5f, h * 0.62f},
                                                 {xo, h * 0.94f}, {xi, h * 0.94f}};
            out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, tail); }),
                     Paint::Vertical(b.Shade(-0.1f), b.Shade(-0.35f), h * 0.3f, h * 0.94f));
            const std::vector<sdf::Vec2> fold = {{xi, h * 0.8f}, {xi + side * e * 0.9f, h * 0.8f}, {xi + side * e * 0.9f, h * 0.94f}};
            out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, fold); }), Paint::Solid(c));
        }
        const Mask band = Box(w, h, e, h * 0.06f, w - e, h * 0.8f, h * 0.12f);
        Shadow(out, band, 3, 2, 0.25f);
        out.Fill(band, Paint::Vertical(a, b, h * 0.06f, h * 0.8f));
        Gloss(out, Box(w, h, e + 6.f, h * 0.1f, w - e - 6.f, h * 0.36f, h * 0.08f), h * 0.08f, h * 0.4f, 0.35f);
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::max(std::fabs(y - h * 0.72f) - 1.f, sdf::RoundBox(x, y, cx, h * 0.43f, cx - e - 10.f, h * 0.37f, 4.f));
                 }),
                 Paint::Solid(kWhite), 0.35f);
        // The tails and folds end at 1.6 e, so a margin of 1.8 e keeps them out of the stretched
        // part. A height of 110 gives 75 pixels.
        const int side = static_cast<int>(e * 1.8f);
        border = SliceBorder{side, 0, side, 0};
        break;
    }
    case Recipe::Tab: {
        // The box runs past the bottom of the canvas so that its lower corners are cut away and
        // only the top looks rounded. With a height of 128 and P1 40 it spans 0 to 208.
        const Mask tab = Shape(w, h, [&](float x, float y) {
            return sdf::RoundBox(x, y, cx, cy + entry.P1, cx, cy + entry.P1, entry.P1);
        });
        out.Fill(tab, Paint::Vertical(a, b, 0.f, float(h)));
        out.Fill(Shape(w, h, [&](float x, float y) {
                     return std::fabs(sdf::RoundBox(x, y, cx, cy + entry.P1, cx - 3.f, cy + entry.P1 - 3.f, entry.P1 - 3.f)) - 1.f;
                 }),
                 Paint::Solid(kWhite), 0.35f);
        border = SliceBorder{int(entry.P1) + 2, int(entry.P1) + 2, int(entry.P1) + 2, 4};
        break;
    }
    case Recipe::CardOverlay: {
        // The masks take their size from TilePainter, not from the row, so the row's width and
        // height have to match the tile's.
        const int mode = static_cast<int>(entry.P1);
        if (mode == 0) {
            out.Fill(TilePainter::FaceShape(), Paint::Solid(a));
        } else {
            const Mask face = TilePainter::FaceShape();
            const Mask ring = Mask(face).Subtract(TilePainter::FaceShape(mode == 1 ? -6.f : -4.f));
            // What remains is strongest at the edge of the face and fades inwards. Cutting from a
            // copy of the face keeps the glow and the ring within the tile, and the hint's wider
            // blur reaches further in.
            const Mask glow = Mask(face).Subtract(TilePainter::FaceShape(-2.f).Blurred(mode == 1 ? 6 : 12).Intersect(face));
            out.Fill(glow, Paint::Solid(a), mode == 1 ? 0.5f : 0.85f);
            out.Fill(ring, Paint::Solid(a.Shade(0.25f)));
            if (mode == 2) {
                out.Fill(face, Paint::Solid(a), 0.12f);
            }
        }
        break;
    }
    case Recipe::StylePreview: {
        const auto& styles = CardStyles();
        // P1 is matched against the style's Id, not its place in the list, so styles can be
        // reordered. An unknown Id leaves the canvas unpainted.
        const auto it = std::find_if(styles.begin(), styles.end(), [&](const CardStyle& st) { return st.Id == int(entry.P1); });
        if (it != styles.end()) {
            out = m_Tiles.Preview(*it, w, h);
        }
        break;
    }
    case Recipe::VideoMark: {
        const Mask box = Box(w, h, 2, 2, w - 2, h - 2, h * 0.25f);
        Shadow(out, box, 2, 2, 0.3f);
        out.Fill(box, Paint::Solid(kWhite));
        const Mask inner = Box(w, h, 6, 6, w - 6, h - 6, h * 0.2f);
        out.Fill(inner, Paint::Vertical(a, b, 6.f, h - 6.f));
        // The tip reaches further from the centre than the back edge does, which puts the
        // triangle's centre of mass within 0.03 of the height from the middle.
        const std::vector<sdf::Vec2> play = {{cx - h * 0.16f, cy - h * 0.22f}, {cx + h * 0.24f, cy}, {cx - h * 0.16f, cy + h * 0.22f}};
        out.Fill(Shape(w, h, [&](float x, float y) { return sdf::Polygon(x, y, play) - 2.f; }), Paint::Solid(kWhite));
        break;
    }
    }
    if (border) {
        // Keep a stretchable middle of at least two pixels each way.
        SliceBorder& bd = *border;
        if (bd[0] + bd[2] > w - 2) {
            bd[0] = std::min(bd[0], (w - 2) / 2);
            bd[2] = std::min(bd[2], (w - 2) / 2);
        }
        // Only margins above half the room are cut. Two margins of 47 on a height of 90 exceed 88,
        // so both become 44 and two rows are left to stretch.
        if (bd[1] + bd[3] > h - 2) {
            bd[1] = std::min(bd[1], (h - 2) / 2);
            bd[3] = std::min(bd[3], (h - 2) / 2);
        }
    }
    return {std::move(out), border};
}

void SpritePainter::WriteAll(OutputTree& out) const
{
    for (const SpriteEntry& entry : SpriteCatalogue()) {
        Result r = Paint(entry);
        // The picture is moved out because r is dropped after this call, so one picture is held
        // here at a time. The margins are passed even when empty, which marks a sprite that is not
        // sliced.
        out.WritePng(std::string("Sprites/") + entry.Name, std::move(r.Picture), r.Border);
    }
}

} // namespace artgen
