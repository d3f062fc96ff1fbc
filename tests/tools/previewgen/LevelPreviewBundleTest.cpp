// Checks the level-preview bundle that tools/previewgen writes at build time, read the way the level grid reads
// it: every level of every chapter has its picture "preview_<id + 1>", square, on a transparent background.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "game/core/AssetBundleManager.h"
#include "game/data/LevelConstant.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

engine::Json ReadRecord()
{
    const std::filesystem::path path =
        std::filesystem::path(engine::Application::StreamingAssetsPath()).parent_path() / "previewgen_manifest.json";
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::Json::parse(text, nullptr, false);
}

TEST(LevelPreviewBundle, EveryLevelOfEveryChapterHasItsPicture)
{
    engine::Engine engine;
    const engine::Json record = ReadRecord();
    ASSERT_TRUE(record.is_object()) << "the build records its preview run";
    EXPECT_EQ(record.at("start").get<int>(), 0) << "the grid shows chapters from level 0 on";
    EXPECT_TRUE(record.at("skipped").empty());
    EXPECT_TRUE(record.at("failed").empty());
    const int size = record.at("size").get<int>();

    const auto bundle = game::AssetBundleManager::LoadAssetBundle(game::BundleName::levelpreview);
    ASSERT_TRUE(bundle);
    // As the grid asks for them: chapter c, cells 1 to 50.
    int missing = 0;
    for (int chapter = 0; chapter < game::LevelConstant::RelaxLevelCount / game::LevelConstant::ChapterLevelCount; ++chapter)
        for (int i = 1; i <= game::LevelConstant::ChapterLevelCount; ++i) {
            const std::string name = "preview_" + std::to_string(chapter * game::LevelConstant::ChapterLevelCount + i);
            if (!bundle->Contains(name)) {
                ADD_FAILURE() << name << " is missing";
                ++missing;
            }
        }
    ASSERT_EQ(missing, 0);
    EXPECT_FALSE(bundle->Contains("preview_0")) << "numbering starts at 1";
    EXPECT_FALSE(bundle->Contains("preview_2001"));

    // A sample across the set decodes square, clear in the corners, with tiles in it.
    for (const int number : {1, 2, 50, 51, 1000, 1001, 1999, 2000}) {
        SCOPED_TRACE(number);
        const engine::SpritePtr sprite = bundle->LoadSprite("preview_" + std::to_string(number));
        ASSERT_TRUE(sprite);
        const engine::Texture& picture = *sprite->GetTexture();
        ASSERT_EQ(picture.Width(), size);
        ASSERT_EQ(picture.Height(), size);
        EXPECT_EQ(picture.PixelAt(0, 0).a, 0);
        EXPECT_EQ(picture.PixelAt(size - 1, size - 1).a, 0);
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += picture.PixelAt(x, y).a == 1.0f;
        EXPECT_GT(opaque, size * size / 50);
    }
    game::AssetBundleManager::UnloadAssetBundle(bundle);
}

} // namespace
