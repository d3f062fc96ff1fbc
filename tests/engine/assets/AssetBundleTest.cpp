/*
 * Checks how a folder of pictures and sounds behaves as an asset bundle: what it lists, when it
 * decodes, how it fails and who keeps its assets alive after unloading. The fixture writes small
 * PNG and WAV files into a temporary folder and points the streaming assets path there, so bundles
 * are opened by path as in the game. The lifetime tests hold some sprites, watch others through
 * weak pointers, and call Unload and Resources::UnloadUnusedAssets in a fixed order. The retained
 * assets are shared by all bundles, so the fixture clears them before and after each test.
 */
#include "engine/app/Application.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Streaming assets in a temporary folder with two tile bundles and a background bundle, restored afterwards.
class AssetBundleTest : public ::testing::Test {
protected:
    // The path is read here, before the constructor's body replaces it, so the destructor can put
    // the original back.
    AssetBundleTest() : m_Saved(Application::StreamingAssetsPath())
    {
        Application::SetStreamingAssetsPath(m_Folder.Path().string());
        testsupport::WriteSolidPng(Folder("card_1") / "1.png", 4, 6, {255, 0, 0, 255});
        testsupport::WriteSolidPng(Folder("card_1") / "2.png", 4, 6);
        testsupport::WriteSolidPng(Folder("card_1") / "di.png", 5, 7);
        testsupport::WriteSilentWav(Folder("card_1") / "tap.wav", 0.5);
        // Two kinds of bad file: notes.txt has no asset extension and must not be listed at all,
        // while broken.png is listed by its name and fails only when it is decoded.
        testsupport::WriteFile(Folder("card_1") / "notes.txt", "not an asset");
        testsupport::WriteFile(Folder("card_1") / "broken.png", "not a picture");
        testsupport::WriteSolidPng(Folder("card_2") / "1.png", 4, 6, {0, 0, 255, 255});
        testsupport::WriteSolidPng(Folder("background") / "bg_3.png", 9, 16);
        // Assets retained by earlier work in the same process would otherwise add to the counts
        // that the unload test compares with exact numbers.
        Resources::UnloadUnusedAssets();
    }
    ~AssetBundleTest() override
    {
        // The body runs before the members are destroyed, so the temporary folder still exists
        // while the assets are released and the path is restored.
        Resources::UnloadUnusedAssets();
        Application::SetStreamingAssetsPath(m_Saved);
    }

    // The fixed "Android" part has to equal what Application::Platform() returns, because
    // BundlePath builds its paths from that; with another value the bundles written here would not
    // be found.
    std::filesystem::path Folder(const std::string& bundle) const { return m_Folder / "Android" / bundle; }
    // As the game builds it: streaming assets, "/", "Android", "/", the bundle's name.
    static std::string BundlePath(const std::string& bundle)
    {
        return Application::StreamingAssetsPath() + "/" + Application::Platform() + "/" + bundle;
    }

    testsupport::TempFolder m_Folder;
    std::string m_Saved;
};

TEST_F(AssetBundleTest, ABundleListsItsPicturesAndSoundsByName)
{
    auto bundle = AssetBundle::LoadFromFile(BundlePath("card_1"));

    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "card_1");
    // Names are the file names without extension, in sorted order. "broken" is among them because
    // listing a bundle does not decode its files.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"1", "2", "broken", "di", "tap"}));
    EXPECT_TRUE(bundle->Contains("di"));
    EXPECT_FALSE(bundle->Contains("notes"));
    EXPECT_EQ(bundle->LoadedCount(), 0u) << "assets are decoded on first request";
}

TEST_F(AssetBundleTest, AMissingBundleGivesNothingAndOneLogLine)
{
    // The second path does exist, but it is a single picture: a bundle must be a folder, and a
    // plain file fails like a missing one.
    for (const std::string& path : {BundlePath("card_9"), (Folder("card_1") / "1.png").string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path));
    }
}

TEST_F(AssetBundleTest, AssetsLoadByNameOnceAndAreKept)
{
    // The trailing slash must not change the result; taking the text after the last slash as the
    // name would give an empty one.
    auto bundle = AssetBundle::LoadFromFile(BundlePath("card_1") + "/");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "card_1");

    SpritePtr face = bundle->LoadAsset<Sprite>("1");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Name(), "1");
    EXPECT_EQ(face->NativeSize(), Vector2(4, 6));
    EXPECT_EQ(face->GetTexture()->PixelAt(0, 0), Color(1, 0, 0, 1));
    // Comparing pointers shows that the generic and the named loader share one cache: the second
    // request returns the same sprite instead of decoding the file again.
    EXPECT_EQ(bundle->LoadSprite("1"), face);
    EXPECT_EQ(bundle->LoadSprite("DI"), bundle->LoadSprite("di")) << "names match ignoring case";
    AudioClipPtr tap = bundle->LoadAsset<AudioClip>("tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_DOUBLE_EQ(tap->Length(), 0.5);
    EXPECT_EQ(bundle->LoadAudioClip("tap"), tap);
    // Three distinct assets were decoded: "1", "di" and "tap". The repeated requests and the "DI"
    // spelling add no entries.
    EXPECT_EQ(bundle->LoadedCount(), 3u);
}

TEST_F(AssetBundleTest, AssetsTheBundleLacksGiveNothingAndOneLogLine)
{
    auto bundle = AssetBundle::LoadFromFile(BundlePath("card_1"));
    ASSERT_NE(bundle, nullptr);
    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    // Each closure reduces its result to whether anything came back, so sprite and sound requests
    // fit in one table.
    const Case cases[] = {
        {"no such name", [&] { return bundle->LoadSprite("39") != nullptr; }},
        {"a sound asked for as a sprite", [&] { return bundle->LoadSprite("tap") != nullptr; }},
        {"a sprite asked for as a sound", [&] { return bundle->LoadAudioClip("di") != nullptr; }},
        {"a file that is no asset", [&] { return bundle->LoadSprite("notes") != nullptr; }},
        {"a picture that cannot be decoded", [&] { return bundle->LoadSprite("broken") != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.load());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // A failed load leaves no entry behind, so the bundle does not count a null asset as loaded.
    EXPECT_EQ(bundle->LoadedCount(), 0u);
}

TEST_F(AssetBundleTest, UnloadingDecidesWhoKeepsTheLoadedAssets)
{
    struct Case {
        const char* name;
        bool unloadAll;
        bool unheldAliveAfterUnload;
        size_t retained;
    };
    // In the second case both "1" and "2" pass to the engine, giving 2, although the test itself
    // also holds "1". In the first case the bundle drops its references and hands on none, so the
    // unheld "2" dies at once.
    const Case cases[] = {
        {"with its objects: the bundle lets go at once", true, false, 0},
        {"without: the engine keeps them until unused assets go", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = AssetBundle::LoadFromFile(BundlePath("card_1"));
        ASSERT_NE(bundle, nullptr);
        SpritePtr held = bundle->LoadSprite("1");
        // The returned pointer is a temporary that dies at the end of this statement, so from here
        // on only the bundle keeps "2" alive.
        std::weak_ptr<Sprite> unheld = bundle->LoadSprite("2");
        ASSERT_FALSE(unheld.expired());

        bundle->Unload(c.unloadAll);

        EXPECT_TRUE(bundle->IsUnloaded());
        EXPECT_EQ(unheld.expired(), !c.unheldAliveAfterUnload);
        EXPECT_EQ(AssetBundle::RetainedAssetCount(), c.retained);
        ASSERT_NE(held, nullptr);
        // Pixel (3, 5) is the last one of the 4 by 6 picture, so the whole pixel buffer must have
        // survived the unload.
        EXPECT_EQ(held->GetTexture()->PixelAt(3, 5), Color(1, 0, 0, 1)) << "a held sprite stays whole";

        Resources::UnloadUnusedAssets();
        EXPECT_TRUE(unheld.expired());
        EXPECT_EQ(held->NativeSize(), Vector2(4, 6));

        // The weak pointer has to be taken before the reset, or there would be nothing left to
        // watch the sprite with.
        std::weak_ptr<Sprite> lastHolder = held;
        held.reset();
        Resources::UnloadUnusedAssets();
        EXPECT_TRUE(lastHolder.expired()) << "nothing keeps an asset once its last holder lets go";
        EXPECT_EQ(AssetBundle::RetainedAssetCount(), 0u);
    }
}

TEST_F(AssetBundleTest, AnUnloadedBundleLoadsNothingMore)
{
    for (bool unloadAll : {true, false}) {
        SCOPED_TRACE(unloadAll ? "unloaded with objects" : "unloaded without objects");
        auto bundle = AssetBundle::LoadFromFile(BundlePath("card_1"));
        ASSERT_NE(bundle, nullptr);
        SpritePtr before = bundle->LoadSprite("1");
        bundle->Unload(unloadAll);
        bundle->Unload(!unloadAll); // a second unload changes nothing

        LogCapture log;
        EXPECT_EQ(bundle->LoadSprite("1"), nullptr);
        EXPECT_EQ(bundle->LoadSprite("2"), nullptr);
        // Sprite "1" had been loaded before the unload and still fails, so an unloaded bundle does
        // not answer from its old cache. Each of the two requests logs its own line.
        EXPECT_EQ(log.Lines().size(), 2u);
        EXPECT_TRUE(bundle->GetAllAssetNames().empty());
        EXPECT_FALSE(bundle->Contains("1"));
        EXPECT_EQ(bundle->LoadedCount(), 0u);
        EXPECT_NE(before, nullptr);
        Resources::UnloadUnusedAssets();
    }
}

TEST_F(AssetBundleTest, SwitchingThemesFreesTheOldSpritesOnceNothingShowsThem)
{
    // Load a theme, read its sprites, close the file keeping them; later the same with the next theme, then release
    // the previous bundle with its objects and free unused assets.
    auto load = [&](const std::string& name, SpritePtr& face) {
        // The sprite leaves through the reference parameter and the bundle is returned after
        // Unload(false), so the caller can unload the same bundle a second time later.
        auto bundle = AssetBundle::LoadFromFile(BundlePath(name));
        face = bundle->LoadSprite("1");
        bundle->Unload(false);
        return bundle;
    };
    SpritePtr face1;
    auto bundle1 = load("card_1", face1);
    std::weak_ptr<Sprite> oldFace = face1;

    SpritePtr face2;
    auto bundle2 = load("card_2", face2);
    // The bundle was already unloaded with its sprites kept, so this call cannot take the old face
    // away; face1 still holds it through the cleanup that follows.
    bundle1->Unload(true);
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(oldFace.expired()) << "the board still shows the old face";

    // The assignment drops the test's last strong reference to the old sprite. If the engine still
    // retains it, the next cleanup lets it go.
    face1 = face2; // the board re-applies the new theme
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(oldFace.expired());
    EXPECT_EQ(face1->GetTexture()->PixelAt(0, 0), Color(0, 0, 1, 1));
}

TEST_F(AssetBundleTest, AsyncLoadsCompleteOnTheNextFrame)
{
    Engine engine;
    auto found = AssetBundle::LoadFromFileAsync(BundlePath("background"));
    auto missing = AssetBundle::LoadFromFileAsync(BundlePath("nothing"));
    EXPECT_FALSE(found->IsDone());

    // Capture starts after both requests were made, so the single line counted below must come
    // from the frame that completes them.
    LogCapture log;
    engine.Step(0.02f);

    ASSERT_TRUE(found->IsDone() && missing->IsDone());
    ASSERT_NE(found->Bundle(), nullptr);
    EXPECT_NE(found->Bundle()->LoadSprite("bg_3"), nullptr);
    EXPECT_EQ(missing->Bundle(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
