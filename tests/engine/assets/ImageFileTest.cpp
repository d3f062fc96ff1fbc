/*
 * Checks that picture files decode into tightly packed RGBA bytes with the top row first, and that
 * files which cannot be read give a null sprite and one log line naming the path. The pictures are
 * written to a temporary folder and read back through LoadSpriteFromFile.
 */
#include "engine/assets/ImageFile.h"
#include "engine/core/Log.h"
#include "tests/support/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testsupport::Rgba;

TEST(ImageFile, DecodesPngIntoRgbaRowsFromTheTop)
{
    testsupport::TempFolder folder;
    // Each pixel says where it is, and alpha varies, so swapped channels or flipped rows show.
    testsupport::WritePng(folder / "grid.png", 3, 2, [](int x, int y) {
        // For example, pixel (2, 1) is written as 12, 21, 200, 200, and pixel (0, 0) as 10, 20,
        // 200, 100.
        return Rgba{static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + y), 200, static_cast<uint8_t>(100 + x * 50)};
    });

    SpritePtr sprite = LoadSpriteFromFile((folder / "grid.png").string(), "grid");

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "grid");
    EXPECT_EQ(sprite->NativeSize(), Vector2(3, 2));
    const Texture& texture = *sprite->GetTexture();
    ASSERT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            // Four bytes per pixel and no padding between rows: pixel (2, 1) starts at (1 * 3 + 2)
            // * 4 = 20, the last four of the 24 bytes.
            const size_t i = (static_cast<size_t>(y) * 3 + x) * 4;
            EXPECT_EQ(texture.Pixels()[i + 0], 10 + x);
            EXPECT_EQ(texture.Pixels()[i + 1], 20 + y);
            EXPECT_EQ(texture.Pixels()[i + 2], 200);
            EXPECT_EQ(texture.Pixels()[i + 3], 100 + x * 50);
        }
    }
}

TEST(ImageFile, UnreadablePicturesGiveNothingAndOneLogLine)
{
    testsupport::TempFolder folder;
    // The text begins with a valid PNG signature, so recognising the format is not enough; the
    // failure has to come from decoding.
    testsupport::WriteFile(folder / "broken.png", "\x89PNG\r\n\x1a\n this is not a picture");
    testsupport::WriteFile(folder / "empty.png", "");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"corrupt file", (folder / "broken.png").string()},
        {"empty file", (folder / "empty.png").string()},
        {"missing file", (folder / "absent.png").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(LoadSpriteFromFile(c.path, "x"), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.path));
    }
}

} // namespace
