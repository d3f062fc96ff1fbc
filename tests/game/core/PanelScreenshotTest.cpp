/*
 * Renders real pictures offscreen while a dialog opens and closes over a blue scene, and compares
 * single pixels with the expected colours. A registered builder makes the dialog, the panel
 * manager shows it by template name, and timed waits carry the fade forward between pictures. The
 * order matters: the scene is pictured alone first, then during the fade, then fully open, then
 * after closing, so each picture is judged against the state before it.
 */
#include "tests/game/core/PanelFixture.h"

#include "engine/render/Presenter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;
using game::PanelShowType;
using game::UIParams;
using paneltest::PanelTest;

// A dialog that dims the screen and shows a 600 x 400 white frame with a green inside (a 40-unit border).
engine::Object* BuildFramedDialog()
{
    engine::Object* root = paneltest::BuildPanel(PanelShowType::Fade, game::UIType::Dailog, true);
    // Half-transparent black over the blue scene leaves (0, 0, 0.5), the colour the dimmed probes
    // expect.
    root->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    engine::Object* content = root->FindChild("Content");
    engine::Object* inside = engine::CreateUIObject("Inside", content);
    engine::RectTransform::Of(inside)->SetSizeDelta({520, 320});
    inside->AddComponent<engine::Image>()->SetColor({0, 1, 0, 1});
    return root;
}

class PanelScreenshot : public PanelTest {
protected:
    // The constructor runs before SetUp and the test body, so the small screen size is in place
    // when they start.
    PanelScreenshot() { engine::Screen::SetSize(108, 192); }

    // Compares red, green and blue with a tolerance of 0.06, about 15 steps of an 8-bit channel.
    // Alpha is ignored.
    static bool Near(Color c, Color want)
    {
        return std::abs(c.r - want.r) < 0.06f && std::abs(c.g - want.g) < 0.06f && std::abs(c.b - want.b) < 0.06f;
    }
};

TEST_F(PanelScreenshot, AnOpenedDialogDrawsItsFrameOverTheScene)
{
    engine::Resources::RegisterTemplate("Tests/FramedDialog", BuildFramedDialog);
    // The scene: a blue screen on an ordinary canvas, below the panel manager's dialog layer.
    engine::Object* scene = engine::CreateUIObject("Scene");
    auto* canvas = scene->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetSortingOrder(10);
    scene->AddComponent<engine::CanvasScaler>();
    engine::Object* background = engine::CreateUIObject("Background", scene);
    engine::RectTransform::Of(background)->SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Of(background)->SetSizeDelta({0, 0});
    background->AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
    Wait(kStep);

    const auto before = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(before);
    EXPECT_TRUE(Near(before->PixelAt(54, 96), {0, 0, 1, 1})) << "only the scene";

    ASSERT_TRUE(m_Manager->ShowUI("Tests/FramedDialog", true, UIParams{}));
    Wait(0.2f);
    const auto halfway = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(halfway);
    // The scene has no green, so green at the centre comes from the dialog's inside and shows how
    // far the fade has got.
    const Color fading = halfway->PixelAt(54, 96);
    EXPECT_GT(fading.g, 0.2f);
    EXPECT_LT(fading.g, 0.95f) << "the frame fades in";
    Wait(0.2f);

    // At a tenth of the reference the frame spans pixels 24 to 84 across and 76 to 116 down, its border 4 wide.
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 108);
    ASSERT_EQ(picture->Height(), 192);
    struct Probe {
        const char* name;
        int x, y;
        Color color;
    };
    // The inside is 52 x 32 pixels, so it spans 28 to 80 across and 80 to 112 down. That puts x =
    // 25 and x = 82 in the side borders, y = 77 and y = 114 in the top and bottom ones, and (30,
    // 82) two pixels in from a corner. Changing the dialog's sizes or the screen size moves all
    // these points.
    const Probe probes[] = {
        {"scene dimmed, top left", 4, 4, {0, 0, 0.5f, 1}},
        {"scene dimmed, beside the frame", 18, 96, {0, 0, 0.5f, 1}},
        {"scene dimmed, below the frame", 54, 150, {0, 0, 0.5f, 1}},
        {"left border", 25, 96, {1, 1, 1, 1}},
        {"right border", 82, 96, {1, 1, 1, 1}},
        {"top border", 54, 77, {1, 1, 1, 1}},
        {"bottom border", 54, 114, {1, 1, 1, 1}},
        {"inside", 54, 96, {0, 1, 0, 1}},
        {"inside, near a corner", 30, 82, {0, 1, 0, 1}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        const Color c = picture->PixelAt(p.x, p.y);
        EXPECT_TRUE(Near(c, p.color)) << c.r << " " << c.g << " " << c.b;
    }

    m_Manager->CloseUI("Tests/FramedDialog");
    Wait(0.42f);
    const auto after = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Near(after->PixelAt(54, 96), {0, 0, 1, 1})) << "the scene again once the dialog has gone";
}

} // namespace
