/*
 * Checks loading by relative name, without extension, from an ordered list of root folders, both
 * at once and through async requests. The fixture replaces the global list of roots with two
 * temporary folders, so a test decides which root holds which file. With an Engine alive, requests
 * finish during its next Step and then call their completion callbacks; without one they finish
 * inside the call that makes them.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/AssetFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Resources rooted in two temporary folders (the first wins), restored afterwards.
class ResourceAssetsTest : public ::testing::Test {
protected:
    // The roots are global state, so the current list is copied before the body replaces it; the
    // destructor puts it back for later tests.
    ResourceAssetsTest() : m_Saved(Resources::Roots())
    {
        std::filesystem::create_directories(m_First / "one");
        std::filesystem::create_directories(m_Second / "two");
        Resources::SetRoots({(m_First / "one").string(), (m_Second / "two").string()});
    }
    ~ResourceAssetsTest() override { Resources::SetRoots(m_Saved); }

    // Index 0 is the root searched first; any other index gives the second one.
    std::filesystem::path Root(int index) const { return index == 0 ? m_First / "one" : m_Second / "two"; }

    testsupport::TempFolder m_First;
    testsupport::TempFolder m_Second;
    std::vector<std::string> m_Saved;
};

TEST_F(ResourceAssetsTest, SpritesAndClipsAreFoundUnderTheRootsInOrder)
{
    testsupport::WriteSolidPng(Root(0) / "Icons/star.png", 4, 4);
    // The same name exists in both roots at different sizes, so the 4 by 4 result below proves
    // that the first root won. The moon exists only in the second root and shows that the search
    // goes on.
    testsupport::WriteSolidPng(Root(1) / "Icons/star.png", 8, 8);
    testsupport::WriteSolidPng(Root(1) / "Icons/moon.png", 2, 3);
    testsupport::WriteSilentWav(Root(1) / "Sounds/click.wav", 0.25);

    SpritePtr star = Resources::LoadSprite("Icons/star");
    SpritePtr moon = Resources::LoadSprite("Icons/moon");
    AudioClipPtr click = Resources::LoadAudioClip("Sounds/click");

    ASSERT_TRUE(star && moon && click);
    EXPECT_EQ(star->NativeSize(), Vector2(4, 4));
    EXPECT_EQ(moon->NativeSize(), Vector2(2, 3));
    // An asset is named after the last part of its path, so "Icons/moon" becomes "moon".
    EXPECT_EQ(moon->Name(), "moon");
    EXPECT_EQ(click->Name(), "click");
    EXPECT_DOUBLE_EQ(click->Length(), 0.25);
}

TEST_F(ResourceAssetsTest, MissingOrBrokenAssetsGiveNothingAndOneLogLine)
{
    testsupport::WriteFile(Root(0) / "Sounds/broken.wav", "RIFF\x10\0\0\0WAVEjunk");
    testsupport::WriteFile(Root(0) / "Icons/broken.png", "not a png");
    // Sound data under a picture's extension: the lookup by name succeeds, so the failure must
    // come from decoding the contents.
    testsupport::WriteSilentWav(Root(0) / "Sounds/wrongkind.png", 0.1);
    struct Case {
        const char* name;
        std::function<bool()> load; // whether something came back
        const char* logged;
    };
    // Missing assets are matched against the full message with the requested name. For files that
    // exist but fail, only the file's name is required, which leaves the decoder's wording free.
    const Case cases[] = {
        {"missing sprite", [] { return Resources::LoadSprite("Icons/none") != nullptr; }, "Resource 'Icons/none' not found"},
        {"missing clip", [] { return Resources::LoadAudioClip("Sounds/none") != nullptr; }, "Resource 'Sounds/none' not found"},
        {"broken clip", [] { return Resources::LoadAudioClip("Sounds/broken") != nullptr; }, "broken"},
        {"broken sprite", [] { return Resources::LoadSprite("Icons/broken") != nullptr; }, "broken"},
        {"sound asked for as a picture", [] { return Resources::LoadSprite("Sounds/wrongkind") != nullptr; }, "wrongkind"},
        {"path out of the roots", [] { return Resources::LoadSprite("../one/Icons/x") != nullptr; }, "not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(c.load());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(ResourceAssetsTest, LoadingAClipTwiceDecodesTwoEqualIndependentClips)
{
    testsupport::WriteWav(Root(0) / "Sounds/tone.wav", 8000, 1, 16, {100, -200, 300, -400});

    AudioClipPtr first = Resources::LoadAudioClip("Sounds/tone");
    AudioClipPtr second = Resources::LoadAudioClip("Sounds/tone");

    ASSERT_TRUE(first && second);
    // Unlike a bundle, Resources keeps no cache for clips: each call gives a new object with its
    // own id, and only the sample data is equal.
    EXPECT_NE(first, second);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_EQ(first->Data(), second->Data());
    EXPECT_EQ(first->Data(), (std::vector<int16_t>{100, -200, 300, -400}));
}

TEST_F(ResourceAssetsTest, AsyncRequestsCompleteOnTheNextFrame)
{
    testsupport::WriteSolidPng(Root(0) / "Icons/star.png", 4, 4);
    testsupport::WriteSilentWav(Root(0) / "Sounds/bg_music.wav", 1.0);
    testsupport::WriteFile(Root(0) / "Levels/one.json", "{}");
    Engine engine;
    // This frame passes before any request exists, so the next Step is an ordinary frame of an
    // engine that is already running.
    engine.Step(0.02f);

    auto sprite = Resources::LoadSpriteAsync("Icons/star");
    auto clip = Resources::LoadAudioClipAsync("Sounds/bg_music");
    auto missing = Resources::LoadAudioClipAsync("Sounds/none");
    auto text = Resources::LoadTextAsync("Levels/one");
    // The missing clip gets no callback, so the list holds three names. Their order shows that
    // callbacks run in the order in which the requests were made.
    std::vector<std::string> order;
    sprite->OnCompleted([&](AsyncOperation&) { order.push_back("sprite"); });
    clip->OnCompleted([&](AsyncOperation&) { order.push_back("clip"); });
    text->OnCompleted([&](AsyncOperation&) { order.push_back("text"); });
    EXPECT_FALSE(sprite->IsDone() || clip->IsDone() || missing->IsDone() || text->IsDone());

    // Capture begins only after the requests, so the message about the missing clip must be
    // written during the Step.
    LogCapture log;
    engine.Step(0.02f);

    EXPECT_TRUE(sprite->IsDone() && clip->IsDone() && missing->IsDone() && text->IsDone());
    ASSERT_NE(sprite->Asset(), nullptr);
    EXPECT_EQ(sprite->Asset()->NativeSize(), Vector2(4, 4));
    ASSERT_NE(clip->Asset(), nullptr);
    EXPECT_EQ(clip->Asset()->Name(), "bg_music");
    EXPECT_EQ(missing->Asset(), nullptr);
    EXPECT_TRUE(log.Contains("Resource 'Sounds/none' not found"));
    EXPECT_EQ(text->Text(), std::optional<std::string>("{}"));
    EXPECT_EQ(order, (std::vector<std::string>{"sprite", "clip", "text"}));
}

TEST_F(ResourceAssetsTest, ARequestMadeInsideACompletionWaitsForTheFollowingFrame)
{
    testsupport::WriteSolidPng(Root(0) / "Icons/star.png", 4, 4);
    Engine engine;
    std::shared_ptr<SpriteRequest> second;
    auto first = Resources::LoadSpriteAsync("Icons/star");
    // The callback stores the new request in an outer variable, which keeps it alive after the
    // callback returns so that its state can be checked one frame later.
    first->OnCompleted([&](AsyncOperation&) { second = Resources::LoadSpriteAsync("Icons/star"); });

    engine.Step(0.02f);
    ASSERT_TRUE(first->IsDone());
    ASSERT_NE(second, nullptr);
    // If requests made in a callback were finished in the same frame, a chain of them could keep
    // one Step running without end.
    EXPECT_FALSE(second->IsDone());
    engine.Step(0.02f);
    EXPECT_TRUE(second->IsDone());
}

TEST_F(ResourceAssetsTest, WithoutARunningEngineRequestsCompleteAtOnce)
{
    testsupport::WriteSilentWav(Root(0) / "Sounds/click.wav", 0.1);
    // No Engine is created in this test, so no Step would ever finish the request; it has to be
    // done when the call returns.
    auto clip = Resources::LoadAudioClipAsync("Sounds/click");
    EXPECT_TRUE(clip->IsDone());
    EXPECT_NE(clip->Asset(), nullptr);
}

} // namespace
