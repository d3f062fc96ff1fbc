/*
 * Checks the loading of asset bundles from a folder on disk and the answers of the native helpers
 * where there is no native side. The bundle tests point the application's streaming assets path at
 * a temporary folder and put the old path back afterwards. The native test reads the application's
 * list of opened URLs to see what a store visit did.
 */
#include "game/core/AssetBundleManager.h"
#include "game/core/NativeUtil.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/core/InternationalizationDefine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class AssetBundleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is shared by the whole process, so it is kept here for TearDown to restore.
        m_Saved = engine::Application::StreamingAssetsPath();
        // An empty folder is enough for the bundle to count as present. The other names the tests
        // ask for have none.
        fs::create_directories(m_Root / "Android" / "background");
        engine::Application::SetStreamingAssetsPath(m_Root.string());
    }
    void TearDown() override
    {
        engine::Application::SetStreamingAssetsPath(m_Saved);
    }
    std::string m_Saved;
    testsupport::TempFolder m_Folder;
    // Must stay declared after m_Folder: members are initialised in declaration order, and this
    // one reads the folder's path.
    fs::path m_Root = m_Folder.Path();
};

TEST_F(AssetBundleManagerTest, LoadsTheMembersFolderUnderThePlatformFolder)
{
    engine::LogCapture log;
    auto bundle = game::AssetBundleManager::LoadAssetBundle(game::BundleName::background);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(fs::path(bundle->Path()), m_Root / "Android" / "background");
    EXPECT_TRUE(log.Contains(m_Root.string() + "/Android/")) << "the folder is logged";
    game::AssetBundleManager::UnloadAssetBundle(bundle);
    EXPECT_TRUE(bundle->IsUnloaded());
}

TEST_F(AssetBundleManagerTest, AMissingBundleGivesNothing)
{
    engine::LogCapture log;
    EXPECT_FALSE(game::AssetBundleManager::LoadAssetBundle(game::BundleName::levelpreview));
    EXPECT_FALSE(game::AssetBundleManager::LoadAssetBundle("nothing"));
    // Has no expectation of its own: the call simply has to accept a null bundle.
    game::AssetBundleManager::UnloadAssetBundle(nullptr);
}

TEST(NativeUtil, NoNativeSideOnThisPlatform)
{
    EXPECT_FALSE(game::NativeUtil::IsInstall("com.lumafen.other"));
    EXPECT_FALSE(game::NativeUtil::IsInstall(""));
    EXPECT_FALSE(game::NativeUtil::HasVibrator());
    EXPECT_TRUE(game::NativeUtil::VibratePop);
    // Emptied first, so the single URL counted below comes from GotoStore.
    engine::Application::ClearOpenedUrls();
    game::NativeUtil::GotoStore();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::OpenedUrls()[0], game::InternationalizationDefine::PlayStore());
    engine::Application::ClearOpenedUrls();
}

} // namespace
