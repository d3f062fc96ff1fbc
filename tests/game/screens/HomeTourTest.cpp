// The pictures of the executable's scripted tour (the mahjong_tour test points at their folder): every screen
// saved, at the headless size, and none blank; the home screens show their header and tab bar.
#include "engine/assets/ImageFile.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool Differs(engine::Color a, engine::Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
}

TEST(HomeTour, EveryScreenWasSavedAndShowsSomething)
{
    const char* dir = std::getenv("MAHJONG_TOUR_DIR");
    if (!dir)
        GTEST_SKIP() << "run by the mahjong_tour test";
    engine::Engine engine;
    struct Shot {
        const char* file;
        bool home;
    };
    const Shot shots[] = {{"01-notice.png", false}, {"02-game.png", false},  {"03-success.png", false},
                          {"04-next.png", false},   {"05-home.png", true},   {"06-level.png", false},
                          {"07-home-again.png", true}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        const std::filesystem::path path = std::filesystem::path(dir) / shot.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::shared_ptr<engine::Texture> picture = engine::LoadTextureFromFile(path.string());
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), 540);
        ASSERT_EQ(picture->Height(), 960);
        // Not blank: a good part of the screen differs from its middle row's left edge.
        const engine::Color plain = picture->PixelAt(2, 480);
        int marked = 0;
        for (int y = 0; y < 960; y += 4)
            for (int x = 0; x < 540; x += 4)
                marked += Differs(picture->PixelAt(x, y), plain);
        EXPECT_GT(marked, 540 * 960 / 16 / 20) << "at least a twentieth of the screen";
        if (shot.home) {
            const engine::Color middle = picture->PixelAt(270, 480);
            EXPECT_TRUE(Differs(picture->PixelAt(270, 40), middle)) << "header";
            EXPECT_TRUE(Differs(picture->PixelAt(270, 940), middle)) << "tab bar";
        }
    }
}

} // namespace
