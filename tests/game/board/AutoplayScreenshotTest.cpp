// The mid-play screenshot of the executable's scripted run (the mahjong_autoplay test points at it): the board of
// the first level with three of its eight pairs gone.
#include "engine/assets/ImageFile.h"
#include "engine/core/Engine.h"
#include "engine/assets/Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool Cream(engine::Color c)
{
    return c.r > 0.85f && c.g > 0.8f && c.b > 0.65f && c.r >= c.b;
}

TEST(AutoplayScreenshot, ShowsTheBoardWithSomePairsGone)
{
    const char* path = std::getenv("MAHJONG_AUTOPLAY_SHOT");
    if (!path)
        GTEST_SKIP() << "run by the mahjong_autoplay test";
    engine::Engine engine;
    const std::shared_ptr<engine::Texture> picture = engine::LoadTextureFromFile(path);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 540);
    ASSERT_EQ(picture->Height(), 960);

    // Tile faces: cream pixels, all in the middle band of the screen where the board sits.
    int cream = 0;
    int outside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x)
            if (Cream(picture->PixelAt(x, y))) {
                ++cream;
                outside += y < 200 || y > 760;
            }
    EXPECT_EQ(outside, 0);
    // A free face is about 5,000 cream pixels here: the whole board of sixteen shows some 62,000, the ten tiles
    // left after three pairs some 35,000.
    EXPECT_GT(cream, 20000);
    EXPECT_LT(cream, 50000);
}

} // namespace
