/*
 * Checks the sprites and sounds that DataManager loads on request. Tile themes and backgrounds
 * come from asset bundles chosen through PlayerDataModule: a new tile theme takes effect with
 * LoadTheme, a background with the call of GameBackground itself, and each load replaces the
 * bundle held before. Sounds are cached in AudioDic under the name of the clip. Most tests use
 * MakeStore(false), which stops before the first frame, so that only the calls in the test load
 * anything.
 */
#include "DataFixture.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using datatest::DataFixture;
using game::DataManager;
using game::PlayerDataModule;

// The tile theme and background bundles generated into the build's assets.
class Themes : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // Stored before the skip below, because gtest runs TearDown for a skipped test too and
        // would otherwise restore an empty path.
        m_OldStreaming = engine::Application::StreamingAssetsPath();
        const std::string generated = std::string(MAHJONG_BUILD_ASSETS) + "/StreamingAssets";
        // The bundles are a product of the build. Without them the tests are skipped rather than
        // failed, and the skip leaves SetUp before a store is made.
        for (const char* bundle : {"card_1", "card_2", "background"})
            if (!std::filesystem::is_directory(generated + "/Android/" + bundle))
                GTEST_SKIP() << "no generated bundle " << bundle << " under " << generated;
        engine::Application::SetStreamingAssetsPath(generated);
        MakeStore(false);
    }

    void TearDown() override
    {
        // The path is shared by the whole process, so tests that run later need the old one back.
        engine::Application::SetStreamingAssetsPath(m_OldStreaming);
        DataFixture::TearDown();
    }

    std::string m_OldStreaming;
};

TEST_F(Themes, TheSelectedThemeGivesFacesAndBackgrounds)
{
    PlayerDataModule::Instance().SetCurrentStyle(1);
    m_Data->LoadTheme();
    ASSERT_TRUE(m_Data->CurrentTheme);
    EXPECT_EQ(m_Data->CurrentTheme->CardList.size(), 38u);
    // 17 reveals a wrong order: if the names were sorted as text, the 17th would be "24".
    const std::pair<int, const char*> faces[] = {{1, "1"}, {17, "17"}, {38, "38"}};
    for (const auto& [value, name] : faces) {
        ASSERT_TRUE(m_Data->CardIcon(value)) << value;
        EXPECT_EQ(m_Data->CardIcon(value)->Name(), name);
    }
    // The valid faces are 1 to 38; 0, a negative value and 39 give no sprite instead of reaching
    // outside the list.
    for (int value : {0, -3, 39})
        EXPECT_FALSE(m_Data->CardIcon(value)) << value;
    ASSERT_TRUE(m_Data->CardBg() && m_Data->CardLuckyBg() && m_Data->CardBackBg());
    EXPECT_EQ(m_Data->CardBg()->Name(), "di");
    EXPECT_EQ(m_Data->CardLuckyBg()->Name(), "di_teshu");
    EXPECT_EQ(m_Data->CardBackBg()->Name(), "di_back");
    ASSERT_TRUE(m_Data->CurrentCardBundle);
    EXPECT_EQ(m_Data->CurrentCardBundle->Name(), "card_1");
    EXPECT_TRUE(m_Data->CurrentCardBundle->IsUnloaded()) << "the sprites stay, the bundle's file is let go";
}

TEST_F(Themes, SwitchingThemesReleasesTheOldBundle)
{
    PlayerDataModule::Instance().SetCurrentStyle(1);
    m_Data->LoadTheme();
    const std::shared_ptr<engine::AssetBundle> first = m_Data->CurrentCardBundle;
    // A weak pointer watches the face without keeping it alive, while the shared pointer below
    // stands for a sprite still on screen.
    std::weak_ptr<engine::Sprite> oldFace = m_Data->CardIcon(5);
    const engine::SpritePtr held = m_Data->CardIcon(6);

    PlayerDataModule::Instance().SetCurrentStyle(2);
    m_Data->LoadTheme();
    ASSERT_TRUE(m_Data->CurrentCardBundle);
    EXPECT_EQ(m_Data->CurrentCardBundle->Name(), "card_2");
    EXPECT_TRUE(first->IsUnloaded());
    EXPECT_TRUE(oldFace.expired()) << "an old face that nothing shows is freed";
    EXPECT_EQ(held->Name(), "6") << "one still shown stays valid";
    // Face 6 of the new theme is another object, so whoever shows the old one has to fetch it
    // again.
    EXPECT_NE(m_Data->CardIcon(6), held);
}

TEST_F(Themes, AMissingThemeLeavesNoTheme)
{
    // A working theme is loaded first, so the checks prove that it is cleared and not kept as a
    // fallback.
    PlayerDataModule::Instance().SetCurrentStyle(1);
    m_Data->LoadTheme();
    PlayerDataModule::Instance().SetCurrentStyle(99);
    engine::LogCapture log;
    m_Data->LoadTheme();
    EXPECT_FALSE(m_Data->CurrentTheme);
    EXPECT_FALSE(m_Data->CurrentCardBundle);
    EXPECT_FALSE(m_Data->CardIcon(1));
    EXPECT_FALSE(m_Data->CardBg());
    EXPECT_FALSE(m_Data->CardLuckyBg());
    EXPECT_FALSE(m_Data->CardBackBg());
}

TEST_F(Themes, TheSelectedBackground)
{
    const std::pair<int, const char*> cases[] = {{0, "bg_0"}, {3, "bg_3"}};
    for (const auto& [theme, name] : cases) {
        PlayerDataModule::Instance().SetBackgroundTheme(theme);
        const engine::SpritePtr background = m_Data->GameBackground();
        ASSERT_TRUE(background) << theme;
        EXPECT_EQ(background->Name(), name);
    }
    PlayerDataModule::Instance().SetBackgroundTheme(0);
    const std::shared_ptr<engine::AssetBundle> before = m_Data->CurrentBgBundle;
    // The selection has not changed, yet the call loads the bundle again, lets the old one go and
    // puts a new object in its place.
    m_Data->GameBackground();
    EXPECT_TRUE(before->IsUnloaded());
    EXPECT_NE(m_Data->CurrentBgBundle, before);

    // Not even the bundle from the previous call is used once the path leads nowhere. TearDown
    // restores the path.
    engine::Application::SetStreamingAssetsPath((m_Root / "nothing").string());
    engine::LogCapture log;
    EXPECT_FALSE(m_Data->GameBackground()) << "no background bundle";
}

class Sounds : public DataFixture {};

TEST_F(Sounds, AClipIsLoadedOnceAndCachedUnderItsOwnName)
{
    WriteSound("Sounds/click");
    WriteSound("Sounds/extra/pop");
    MakeStore(false);
    const engine::AudioClipPtr click = m_Data->GetAudioClip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(m_Data->GetAudioClip("click"), click) << "the second request is served from the cache";
    EXPECT_EQ(m_Data->AudioDic.size(), 1u);

    // A clip named otherwise than asked is cached under its own name, so asking by the path loads it again.
    const engine::AudioClipPtr pop = m_Data->GetAudioClip("extra/pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->Name(), "pop");
    EXPECT_TRUE(m_Data->AudioDic.count("pop"));
    // The lookup goes by the requested name, and "extra/pop" is never a key, so each such request
    // loads a new clip.
    EXPECT_NE(m_Data->GetAudioClip("extra/pop"), pop);
    // The repeated load did not replace the cached entry: "pop" still gives the first clip.
    EXPECT_EQ(m_Data->GetAudioClip("pop"), pop);

    engine::LogCapture log;
    EXPECT_FALSE(m_Data->GetAudioClip("nothing"));
    EXPECT_FALSE(m_Data->AudioDic.count("nothing")) << "a missing sound is not cached";
}

TEST_F(Sounds, TheMusicIsPreloadedOnTheFirstFrame)
{
    WriteSound("Sounds/bg_music");
    MakeStore();
    // Stops at the first frame that has the music; the bound of five makes a missing preload fail
    // the check below instead of looping forever.
    for (int frame = 0; frame < 5 && !m_Data->AudioDic.count("bg_music"); ++frame)
        Step();
    ASSERT_TRUE(m_Data->AudioDic.count("bg_music"));
    EXPECT_EQ(m_Data->GetAudioClip("bg_music"), m_Data->AudioDic["bg_music"]);
    EXPECT_EQ(m_Data->TaskDict.Size(), 5u) << "tasks load first";
}

TEST_F(Sounds, TheStoreIsTheInstanceAndPersists)
{
    // The instance is empty until a store is made, so the comparison below cannot succeed on a
    // leftover from an earlier test.
    EXPECT_FALSE(DataManager::Instance);
    MakeStore(false);
    EXPECT_EQ(DataManager::Instance.Get(), m_Data);
    EXPECT_TRUE(m_Data->GetObject()->IsPersistent());
    EXPECT_TRUE(m_Data->TaskDict.Empty()) << "nothing loads before the first frame";
}

} // namespace
