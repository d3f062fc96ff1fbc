// A rectangle of the screen as a picture: counted from the bottom-left as the UI counts, copied upright, and
// transparent where it leaves the screen.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Util.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Color;

// The margin of 0.02 is about five steps of an 8-bit channel, enough for rounding on the way
// through the screen but far too small to confuse two of the colours below. Alpha is compared too,
// since it sets a transparent pixel apart.
bool Near(Color c, Color want)
{
    return std::abs(c.r - want.r) < 0.02f && std::abs(c.g - want.g) < 0.02f && std::abs(c.b - want.b) < 0.02f &&
        std::abs(c.a - want.a) < 0.02f;
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kNone{0, 0, 0, 0};

// A 40 x 30 screen, green, with a red 10 x 10 square in its bottom-left corner and a blue one in its top-right.
class CaptureTexture : public ::testing::Test {
protected:
    // The green square comes first because later siblings are drawn over earlier ones; added last,
    // it would hide the other two.
    CaptureTexture()
    {
        engine::Screen::SetSize(40, 30);
        engine::Object* root = engine::CreateUIObject("Canvas");
        root->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
        Square(root, {0, 0}, {1, 1}, {0, 0}, kGreen);
        Square(root, {0, 0}, {0, 0}, {10, 10}, kRed);
        Square(root, {1, 1}, {1, 1}, {10, 10}, kBlue);
    }

    static void Square(engine::Object* parent, engine::Vector2 anchor, engine::Vector2 anchorMax, engine::Vector2 size,
        Color color)
    {
        engine::Object* object = engine::CreateUIObject("Square", parent);
        engine::RectTransform* rect = engine::RectTransform::Of(object);
        rect->SetAnchors(anchor, anchorMax);
        // With the pivot on the anchor, a square grows inwards from its corner: pivot {1, 1} and
        // size 10 x 10 cover x 30 to 40 and y 20 to 30. Green has anchors at opposite corners, so
        // its zero size delta fills the whole screen.
        rect->SetPivot(anchor);
        rect->SetSizeDelta(size);
        object->AddComponent<engine::Image>()->SetColor(color);
    }

    // As a member, the engine is built before the constructor body creates objects in it.
    engine::Engine m_Engine;
};

TEST_F(CaptureTexture, TheRectangleIsCountedFromTheBottomLeftAndCopiedUpright)
{
    struct Case {
        const char* name;
        engine::Rect rect;
        // Expected colour at (x, y) of the picture, y from its top.
        std::function<Color(int, int)> want;
        bool outside;
    };
    // The third row covers x and y from 5 to 15 on the screen, and red ends at 10. Red therefore
    // fills columns 0 to 4 and the lower five rows, which are y 5 to 9 when counted from the top.
    // In the last row, screen y runs from 25 to 35, so the upper five rows lie beyond the height
    // of 30.
    const Case cases[] = {
        {"the bottom-left square", {0, 0, 10, 10}, [](int, int) { return kRed; }, false},
        {"the top-right square", {30, 20, 10, 10}, [](int, int) { return kBlue; }, false},
        {"overlapping the red square's top-right quarter", {5, 5, 10, 10},
            [](int x, int y) { return x < 5 && y >= 5 ? kRed : kGreen; }, false},
        {"half off the left edge", {-5, 0, 10, 10}, [](int x, int) { return x < 5 ? kNone : kRed; }, true},
        {"off the top", {0, 25, 10, 10}, [](int, int y) { return y < 5 ? kNone : kGreen; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const auto picture = game::Util::GetCaptureTexture(c.rect);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->Width(), 10);
        ASSERT_EQ(picture->Height(), 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const Color got = picture->PixelAt(x, y);
                EXPECT_TRUE(Near(got, c.want(x, y))) << x << ", " << y << ": " << got.r << " " << got.g << " "
                                                     << got.b << " " << got.a;
            }
        // The log line is checked both ways: it must appear when the rectangle leaves the screen
        // and stay away when it does not.
        EXPECT_EQ(log.Contains("reaches outside"), c.outside);
    }
}

TEST_F(CaptureTexture, AnEmptyRectangleGivesNoPicture)
{
    engine::LogCapture log;
    // A zero width and a negative height each give a null picture, so callers have to check the
    // result before using it.
    EXPECT_FALSE(game::Util::GetCaptureTexture({0, 0, 0, 10}));
    EXPECT_FALSE(game::Util::GetCaptureTexture({0, 0, 10, -1}));
    EXPECT_TRUE(log.Contains("cannot capture an empty rectangle"));
}

} // namespace
