/*
 * Draws one red, partly filled UI image through the engine and checks the resulting picture, first
 * in memory and then as a PNG on disk. The fixture shrinks the global screen, builds a canvas with
 * the image and steps the engine once, so the scene is ready before a test asks Presenter for it.
 * The Presenter calls here are handed no scene: they work on the engine that the fixture keeps
 * alive. The screenshot tests read the file back with SDL_image and also cover a bad path and a
 * folder that already holds a leftover.
 */
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Presenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempFolder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using namespace engine;

// A small screen with one full-screen red image that is filled from the left to a given amount.
class PresenterTest : public ::testing::Test {
protected:
    // Members are built before the constructor's body runs, so the engine already exists here. The
    // size has to be set before MakeFilledImage lays out the canvas. The destructor puts 1080 by
    // 1920 back because the size is shared with the tests that run later.
    PresenterTest() { Screen::SetSize(108, 192); }
    ~PresenterTest() override { Screen::SetSize(1080, 1920); }

    Image* MakeFilledImage(float amount)
    {
        Object* root = CreateUIObject("Canvas");
        root->AddComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceOverlay);
        root->AddComponent<CanvasScaler>();
        Object* object = CreateUIObject("Fill", root);
        auto* rect = RectTransform::Of(object);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto* image = object->AddComponent<Image>();
        image->SetColor({1, 0, 0, 1});
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(Image::FillMethod::Horizontal);
        image->SetFillOrigin(0);
        image->SetFillAmount(amount);
        m_Engine.Step(1.0f / 60.0f);
        return image;
    }

    static bool IsRed(Color c) { return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f && c.a > 0.95f; }
    static bool IsBackground(Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

    Engine m_Engine;
};

TEST_F(PresenterTest, HalfFilledImageCoversTheLeftHalfOfTheScreen)
{
    MakeFilledImage(0.5f);
    auto picture = Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 108);
    ASSERT_EQ(picture->Height(), 192);
    for (int y : {2, 96, 189}) {
        SCOPED_TRACE(y);
        // Half of 108 puts the edge at x = 54. The samples at 51 and 57 keep three pixels of
        // distance from it, so a softened edge does not fail the test.
        EXPECT_TRUE(IsRed(picture->PixelAt(2, y)));
        EXPECT_TRUE(IsRed(picture->PixelAt(51, y)));
        EXPECT_TRUE(IsBackground(picture->PixelAt(57, y)));
        EXPECT_TRUE(IsBackground(picture->PixelAt(105, y)));
    }
}

TEST_F(PresenterTest, ScreenshotIsAPngOfTheScreen)
{
    MakeFilledImage(1.0f);
    const testsupport::TempFolder folder;
    const auto path = folder / "screen.png";
    ASSERT_TRUE(Presenter::SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 108);
    EXPECT_EQ(loaded->h, 192);
    SDL_FreeSurface(loaded);
    // Capturing starts after the good save, so the single error counted belongs to the failing
    // one.
    LogCapture capture;
    EXPECT_FALSE(Presenter::SaveScreenshot("/nonexistent-folder/x.png"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// What another writer (or a crashed run) left beside the target must neither block a save nor be taken for it.
TEST_F(PresenterTest, AScreenshotIsWrittenWhateverIsLeftBesideItsPath)
{
    MakeFilledImage(1.0f);
    const testsupport::TempFolder folder;
    const auto path = folder / "screen.png";
    // A directory takes the name here, so it can't be opened and overwritten like a stale file.
    std::filesystem::create_directories(folder / "screen.png.tmp");
    ASSERT_TRUE(Presenter::SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 108);
    SDL_FreeSurface(loaded);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    // The two entries are the leftover directory and screen.png itself.
    EXPECT_EQ(entries, 2u) << "no temporary file is left";
}

} // namespace
