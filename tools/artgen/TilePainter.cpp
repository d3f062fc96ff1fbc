/*
 * Builds tile pictures from signed distance functions that are negative inside a shape.
 * FaceDistance describes the rounded face and BodyDistance sweeps it along the thickness; Shape
 * turns such functions into masks the size of the whole tile, which are filled with gradients
 * layer by layer. Background paints body, face and bevel, while Face paints only the glyph ink on
 * a canvas of the same size, so the two line up when drawn at the same position. Preview and
 * WriteBundle combine these two, and the trimmed glyph masks are cached in the painter across
 * themes.
 */
#include "tools/artgen/TilePainter.h"

#include "tools/artgen/OutputTree.h"
#include "tools/artgen/Sdf.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

using G = TileGeometry;

constexpr float kFaceCx = G::FaceWidth / 2.f;
constexpr float kFaceCy = G::FaceHeight / 2.f;
// Glyph box on the face: the Symbola tile glyph carries its own frame, fitted to this box and removed.
constexpr int kGlyphBoxW = 186;
constexpr int kGlyphBoxH = 244;

// The face lies with its top-left corner at the picture's origin. A positive grow moves the
// outline outwards and a negative one inwards, and the corner radius changes by the same amount so
// that the outlines stay parallel.
float FaceDistance(float x, float y, float grow = 0.f)
{
    return sdf::RoundBox(x, y, kFaceCx, kFaceCy, kFaceCx + grow, kFaceCy + grow, G::CornerRadius + grow);
}

// The face swept along the thickness from offset 0 to `depth` (0..1) of a layer step.
float BodyDistance(float x, float y, float depth)
{
    // The minimum of distances is the union of shapes, so 25 shifted copies of the face, both ends
    // included, merge into one solid body. Depth 0.42 stops the sweep at 42 percent of the full
    // offset.
    float d = 1e9f;
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = depth * i / kSteps;
        d = std::min(d, FaceDistance(x - t * G::DepthX, y - t * G::DepthY));
    }
    return d;
}

Mask Shape(const Mask::DistanceFn& fn, float softness = 1.f)
{
    return Mask::FromDistance(G::Width, G::Height, fn, softness);
}

// The shapes shared by every theme, computed once.
struct TileShapes {
    Mask Face = Shape([](float x, float y) { return FaceDistance(x, y); });
    Mask Whole = Shape([](float x, float y) { return BodyDistance(x, y, 1.f); });
    Mask Near = Shape([](float x, float y) { return BodyDistance(x, y, 0.42f); });
    // The absolute value turns a distance into a band: |d + 0.6| - 0.6 is negative for d between
    // -1.2 and 0, a line just inside the silhouette that does not spill over it.
    Mask Outline = Shape([](float x, float y) { return std::fabs(BodyDistance(x, y, 1.f) + 0.6f) - 0.6f; });
    Mask Seam = Shape([](float x, float y) {
        const float d = BodyDistance(x, y, 0.42f);
        // The second term is positive inside the face grown by one pixel, so the maximum cuts the
        // face out and leaves the line only along the sides.
        return std::max(std::fabs(d + 0.5f) - 0.5f, -FaceDistance(x, y, 1.f));
    });
    // Covers the ring from 1 to 4 pixels inside the face edge; Edge below takes the outermost
    // pixel, so the two meet without overlapping.
    Mask Rim = Shape([](float x, float y) { return std::fabs(FaceDistance(x, y) + 2.5f) - 1.5f; });
    Mask Edge = Shape([](float x, float y) { return std::fabs(FaceDistance(x, y) + 0.5f) - 0.5f; });
};

const TileShapes& Shapes()
{
    static const TileShapes kShapes;
    return kShapes;
}

// The whole body is filled in the back colour first and the near part over it, which leaves the
// back layer visible only beyond 42 percent of the depth. The face itself is left to the caller,
// who must fill it afterwards.
void PaintBody(Canvas& c, const Color& faceSide, const Color& backSide)
{
    const TileShapes& s = Shapes();
    const Mask& whole = s.Whole;
    const Mask& near = s.Near;
    // A soft contact shadow inside the tile's rectangle keeps stacked tiles apart.
    c.Fill(whole, Paint::Vertical(backSide.Shade(0.12f), backSide.Shade(-0.35f), 0.f, float(G::Height)));
    c.Fill(near, Paint::Vertical(faceSide.Shade(0.05f), faceSide.Shade(-0.22f), 0.f, float(G::Height)));
    c.Fill(s.Outline, Paint::Solid(backSide.Shade(-0.6f)), 0.55f);
    c.Fill(s.Seam, Paint::Solid(backSide.Shade(-0.45f)), 0.35f);
}

// Light falls from the top left: the highlight fades out by 70 percent of the face and the shadow
// begins at 30 percent. A dark face gets a weaker highlight and a stronger shadow. It goes over
// the finished face, since the face fill would hide it.
void PaintBevel(Canvas& c, bool darkFace)
{
    const Mask& rim = Shapes().Rim;
    const float light = darkFace ? 0.25f : 0.85f;
    c.Fill(rim, Paint::Linear(Color{1, 1, 1, light}, Color{1, 1, 1, 0}, 0.f, 0.f, G::FaceWidth * 0.7f,
                              G::FaceHeight * 0.7f));
    c.Fill(rim, Paint::Linear(Color{0, 0, 0, 0}, Color{0, 0, 0, darkFace ? 0.45f : 0.18f}, G::FaceWidth * 0.3f,
                              G::FaceHeight * 0.3f, G::FaceWidth, G::FaceHeight));
    c.Fill(Shapes().Edge, Paint::Solid(Color{0, 0, 0, 1}), darkFace ? 0.5f : 0.22f);
}

void PaintSparkle(Canvas& c, float cx, float cy, float r, const Color& color)
{
    const auto star = sdf::StarPoints(cx, cy, r, r * 0.28f, 4);
    c.Fill(Shape([&](float x, float y) { return sdf::Polygon(x, y, star); }), Paint::Solid(color));
}

} // namespace

// Only a reference to the renderer is kept, so the renderer must outlive the painter.
TilePainter::TilePainter(const GlyphRenderer& glyphs) : m_Glyphs(glyphs) {}

Mask TilePainter::FaceShape(float grow)
{
    return Shape([grow](float x, float y) { return FaceDistance(x, y, grow); });
}

Canvas TilePainter::Background(const CardStyle& style, Base base) const
{
    Canvas c(G::Width, G::Height);
    const Mask& face = Shapes().Face;
    switch (base) {
    case Base::Plain:
        PaintBody(c, style.SideFace, style.SideBack);
        c.Fill(face, Paint::Linear(style.FaceTop, style.FaceBottom, 0.f, 0.f, G::FaceWidth, G::FaceHeight));
        PaintBevel(c, style.DarkFace);
        break;
    case Base::Lucky: {
        PaintBody(c, style.LuckyBottom.Shade(-0.1f), style.LuckyRim);
        c.Fill(face, Paint::Linear(style.LuckyTop, style.LuckyBottom, 0.f, 0.f, G::FaceWidth, G::FaceHeight));
        c.Fill(face, Paint::Radial(Color{1, 1, 1, style.DarkFace ? 0.18f : 0.55f}, Color{1, 1, 1, 0}, kFaceCx, kFaceCy,
                                   kFaceCx * 1.1f));
        const Mask border = Shape([](float x, float y) { return std::fabs(FaceDistance(x, y, -9.f)) - 1.6f; });
        const Mask inner = Shape([](float x, float y) { return std::fabs(FaceDistance(x, y, -14.f)) - 0.7f; });
        c.Fill(border, Paint::Solid(style.LuckyRim), 0.9f);
        c.Fill(inner, Paint::Solid(style.LuckyRim), 0.6f);
        const Color sparkle = Color::Hex(0xFFFFFF, 0.95f);
        PaintSparkle(c, 22.f, 24.f, 9.f, sparkle);
        PaintSparkle(c, G::FaceWidth - 22.f, G::FaceHeight - 24.f, 9.f, sparkle);
        PaintSparkle(c, G::FaceWidth - 24.f, 26.f, 6.f, sparkle);
        PaintSparkle(c, 24.f, G::FaceHeight - 26.f, 6.f, sparkle);
        PaintBevel(c, false);
        break;
    }
    case Base::Back: {
        PaintBody(c, style.BackBottom, style.SideBack.Shade(-0.15f));
        c.Fill(face, Paint::Linear(style.BackTop, style.BackBottom, 0.f, 0.f, G::FaceWidth, G::FaceHeight));
        // A lattice of thin diagonals clipped to an inner panel, and a medallion in the middle.
        Mask lattice = Shape([](float x, float y) {
            // Lines run where x + y is 13, 39, 65 and so on, and likewise for x - y. The added 400
            // keeps the second value positive as long as y - x stays below 400; otherwise the
            // absolute value would mirror the pattern.
            const float u = std::fmod(std::fabs(x + y), 26.f), v = std::fmod(std::fabs(x - y + 400.f), 26.f);
            return std::min(std::fabs(u - 13.f), std::fabs(v - 13.f)) - 0.9f;
        });
        // Clipping to the same outline that the frame below is centred on hides the cut ends of
        // the diagonals under the frame line.
        lattice.Intersect(Shape([](float x, float y) { return FaceDistance(x, y, -12.f); }));
        c.Fill(lattice, Paint::Solid(style.BackPattern), 0.35f);
        const Mask frame = Shape([](float x, float y) { return std::fabs(FaceDistance(x, y, -12.f)) - 1.2f; });
        c.Fill(frame, Paint::Solid(style.BackPattern), 0.7f);
        const Mask disc = Shape([](float x, float y) { return sdf::Circle(x, y, kFaceCx, kFaceCy, 34.f); });
        c.Fill(disc, Paint::Radial(style.BackTop.Shade(0.1f), style.BackBottom, kFaceCx, kFaceCy, 34.f));
        const Mask ring = Shape([](float x, float y) { return std::fabs(sdf::Circle(x, y, kFaceCx, kFaceCy, 30.f)) - 1.6f; });
        c.Fill(ring, Paint::Solid(style.BackPattern), 0.9f);
        const auto star = sdf::StarPoints(kFaceCx, kFaceCy, 22.f, 8.f, 8);
        c.Fill(Shape([&](float x, float y) { return sdf::Polygon(x, y, star); }), Paint::Solid(style.BackPattern), 0.9f);
        PaintBevel(c, true);
        break;
    }
    }
    return c;
}

// The cache is keyed by the glyph alone because no theme colour enters the mask. The returned
// reference stays valid while other glyphs are added, since std::map does not move its elements.
const Mask& TilePainter::GlyphMask(const CardFace& face) const
{
    auto it = m_GlyphCache.find(face.Glyph);
    if (it != m_GlyphCache.end()) {
        return it->second;
    }
    Mask glyph = m_Glyphs.Fit(Font::Symbola, face.Glyph, kGlyphBoxW, kGlyphBoxH);
    // Every tile glyph is drawn inside the same rounded frame; only the inside is wanted on our tiles.
    const PixelBounds frame = glyph.InkBounds();
    if (!frame.Empty()) {
        const float w = float(frame.Width());
        // The inset steps past the frame's stroke and scales with its width: a frame 186 wide
        // gives an inset of about 6.3 and an inner radius of about 9.2.
        const float inset = 0.024f * w + 1.8f;
        const float radius = std::max(0.083f * w - inset, 2.f);
        const float cx = (frame.X0 + frame.X1) / 2.f, cy = (frame.Y0 + frame.Y1) / 2.f;
        const float hw = frame.Width() / 2.f - inset, hh = frame.Height() / 2.f - inset;
        glyph.Intersect(Mask::FromDistance(glyph.Width(), glyph.Height(), [&](float x, float y) {
            return sdf::RoundBox(x, y, cx, cy, hw, hh, radius);
        }));
        // Thickens the strokes slightly; done after the cut, so the removed frame cannot grow back
        // in.
        glyph = glyph.Dilated(0.7f);
    }
    return m_GlyphCache.emplace(face.Glyph, std::move(glyph)).first->second;
}

Canvas TilePainter::Face(const CardStyle& style, const CardFace& face) const
{
    Canvas c(G::Width, G::Height);
    const Mask& glyph = GlyphMask(face);
    const int gx = static_cast<int>(std::lround(kFaceCx - glyph.Width() / 2.f));
    const int gy = static_cast<int>(std::lround(kFaceCy - glyph.Height() / 2.f));
    Mask placed = glyph.Placed(G::Width, G::Height, gx, gy);
    // Stops the ink 4 pixels inside the face edge, exactly where the bevel's rim begins.
    placed.Intersect(Shape([](float x, float y) { return FaceDistance(x, y, -4.f); }));
    const PixelBounds ink = placed.InkBounds();
    // Split is a fraction of the ink's height, measured after clipping: ink starting at 40 and 200
    // high with a split of 0.5 changes colour at 140.
    const float splitY = ink.Y0 + face.Split * ink.Height();
    const Color upper = style.Inks[static_cast<int>(face.Upper)];
    const Color lower = style.Inks[static_cast<int>(face.Lower)];
    // Engraved look: a light (or, on a dark face, dark) copy one pixel down-right under the ink.
    const Color engrave = style.DarkFace ? Color{0, 0, 0, 0.6f} : Color{1, 1, 1, 0.9f};
    c.Fill(placed.Shifted(1, 1), Paint::Solid(engrave));
    // The gradient spans a single pixel, which makes a nearly hard change between the two inks.
    // Filled after the engraving, it leaves only the lower-right sliver of that copy showing.
    c.Fill(placed, Paint::Vertical(upper, lower, splitY - 0.5f, splitY + 0.5f));
    return c;
}

Canvas TilePainter::Preview(const CardStyle& style, int width, int height) const
{
    const auto& faces = CardFaces();
    const int values[3] = {32, 19, 10};
    // Neighbouring tiles overlap by DepthX, so two overlaps are subtracted; the 20 is a 10 pixel
    // margin on each side.
    Canvas row(G::Width * 3 - G::DepthX * 2 + 20, G::Height + 20);
    for (int i = 0; i < 3; ++i) {
        const int x = 10 + i * (G::Width - G::DepthX);
        row.Draw(Background(style, i == 1 ? Base::Lucky : Base::Plain), x, 10);
        // Looks faces up by position, so CardFaces must list them in order of value starting at 1:
        // value 32 is read from index 31.
        row.Draw(Face(style, faces[static_cast<std::size_t>(values[i] - 1)]), x, 10);
    }
    // The smaller ratio makes the row fit both ways without distortion, and the slack is split
    // evenly around it.
    const float scale = std::min(float(width) / row.Width(), float(height) / row.Height());
    const Canvas small = row.Resized(std::max(1, int(row.Width() * scale)), std::max(1, int(row.Height() * scale)));
    Canvas out(width, height);
    out.Draw(small, (width - small.Width()) / 2, (height - small.Height()) / 2);
    return out;
}

// Faces are written without a background, so one set of them fits both the plain and the lucky
// tile.
void TilePainter::WriteBundle(const CardStyle& style, OutputTree& out) const
{
    const std::string folder = fmt::format("StreamingAssets/Android/card_{}/", style.Id);
    for (const CardFace& face : CardFaces()) {
        out.WritePng(folder + std::to_string(face.Value), Face(style, face));
    }
    out.WritePng(folder + "di", Background(style, Base::Plain));
    out.WritePng(folder + "di_teshu", Background(style, Base::Lucky));
    out.WritePng(folder + "di_back", Background(style, Base::Back));
}

} // namespace artgen
