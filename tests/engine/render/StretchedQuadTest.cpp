/*
 * Draws a four-coloured texture over a whole picture at several sizes and compares the pixels with
 * the colour their quarter should have. Quarters paints the texture, FullScreenQuad wraps it in a
 * draw list of two triangles, and Presenter renders that list offscreen without any UI objects.
 * QuarterColor serves both for painting the texture and for the expected result, so the two can't
 * drift apart.
 */
#include "engine/render/Presenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Red top-left, green top-right, blue bottom-left, white bottom-right.
Color QuarterColor(bool right, bool bottom)
{
    return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

std::shared_ptr<const Texture> Quarters(int width, int height)
{
    // Four bytes per pixel. The cast comes first so that the product is computed in size_t and not
    // in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halves decide the quarter: in a texture 540 wide, columns 0 to 269 are left
            // and 270 to 539 are right.
            const Color c = QuarterColor(x >= width / 2, y >= height / 2);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = 255;
        }
    }
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

// One quad over the whole picture showing the whole texture, corners in the UI's order (bottom-left first), cut
// along one diagonal or the other.
DrawList FullScreenQuad(int width, int height, std::shared_ptr<const Texture> texture, bool cutFromBottomLeft)
{
    DrawList list;
    list.width = width;
    list.height = height;
    DrawBatch batch;
    batch.texture = std::move(texture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Each vertex is x, y, u, v and a tint. Both y and v grow downwards, so {0, h} with v = 1 is
    // the bottom-left corner. The white tint leaves the texture's colours as they are.
    batch.vertices = {{0, h, 0, 1, kWhite}, {0, 0, 0, 0, kWhite}, {w, 0, 1, 0, kWhite}, {w, h, 1, 1, kWhite}};
    // The first order shares the edge between corners 0 and 2, bottom-left to top-right. The
    // second shares the edge between 1 and 3, top-left to bottom-right.
    batch.indices = cutFromBottomLeft ? std::vector<int>{0, 1, 2, 2, 3, 0} : std::vector<int>{1, 2, 3, 3, 0, 1};
    list.batches.push_back(std::move(batch));
    return list;
}

// Colour may be off by 0.05 per channel, about 12 steps of 255, while alpha just has to be nearly
// opaque.
bool Near(Color a, Color b)
{
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f && a.a > 0.95f;
}

struct StretchCase {
    const char* name;
    int screenWidth, screenHeight, textureWidth, textureHeight;
    bool cutFromBottomLeft;
};

const StretchCase kStretchCases[] = {
    {"half-size background at full size", 1080, 1920, 540, 960, true},
    {"half-size background at full size, other diagonal", 1080, 1920, 540, 960, false},
    {"full-size background at full size", 1080, 1920, 1080, 1920, true},
    {"half-size background at its own size", 540, 960, 540, 960, true},
    {"half-size background at 720x1280", 720, 1280, 540, 960, true},
    {"half-size background on a wider screen", 1200, 1920, 540, 960, true},
    {"half-size background at twice full size", 2160, 3840, 540, 960, true},
};

// Every pixel shows its quarter of the texture: no gap, no seam where a big triangle was cut, no stray texel.
TEST(StretchedQuad, AWholeTextureOverTheWholeScreenShowsEveryPixel)
{
    for (const auto& c : kStretchCases) {
        SCOPED_TRACE(c.name);
        const DrawList list = FullScreenQuad(c.screenWidth, c.screenHeight,
                                             Quarters(c.textureWidth, c.textureHeight), c.cutFromBottomLeft);
        auto picture = Presenter::RenderOffscreen(list);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), c.screenWidth);
        ASSERT_EQ(picture->Height(), c.screenHeight);
        // Filtering blends a few pixels around the middle lines; everything else is exact.
        const int margin = 2 * c.screenWidth / c.textureWidth + 2;
        int wrong = 0;
        for (int y = 0; y < c.screenHeight; ++y) {
            for (int x = 0; x < c.screenWidth; ++x) {
                // The skipped band grows with the magnification: 1080 over 540 gives a margin of 2
                // * 2 + 2 = 6, so columns 535 to 545 are left out. The same margin, taken from the
                // widths, is used for the rows.
                if (std::abs(x - c.screenWidth / 2) < margin || std::abs(y - c.screenHeight / 2) < margin)
                    continue;
                const Color expected = QuarterColor(x >= c.screenWidth / 2, y >= c.screenHeight / 2);
                const Color got = picture->PixelAt(x, y);
                // The counter moves only for a wrong pixel, because && stops before it otherwise.
                // The first three are printed in detail and the rest are just counted, which keeps
                // a broken picture from flooding the log with millions of lines.
                if (!Near(got, expected) && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << got.r << " " << got.g << " " << got.b;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
