/*
 * Runs tweens on UI components by stepping the engine at 1/60 s and checks where the values land.
 * Each test starts its tweens, steps through their whole length and compares end values; a tween
 * of 0.5 s takes 30 steps. Callbacks write to locals of the test, so the tweens must finish before
 * the test returns.
 */
#include "UITestScene.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

#include <cmath>
#include <vector>

namespace {

using engine::Vector2;

// Tweens made between frames advance by whole frames: 0.5 s at 1/60 s ends in the 30th step.
class UITweensTest : public uitest::UITest {
protected:
    UITweensTest() : m_Canvas(MakeCanvas("canvas")) { m_Image = MakeImage("image", m_Canvas->GetObject(), {0, 0}, {100, 100}); }

    engine::Canvas* m_Canvas;
    engine::Image* m_Image;
};

TEST_F(UITweensTest, RectTweensReachTheirEndValues)
{
    auto* rect = RectOf(m_Image);
    engine::DOAnchorPos(rect, {200, -100}, 0.5f);
    engine::DOSizeDelta(rect, {300, 50}, 0.5f);
    Step(15);
    // Only the bounds are checked halfway, so the test does not depend on the easing curve.
    EXPECT_GT(rect->AnchoredPosition().x, 0);
    EXPECT_LT(rect->AnchoredPosition().x, 200);
    Step(15);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{200, -100}));
    EXPECT_EQ(rect->SizeDelta(), (Vector2{300, 50}));

    // Two tweens share one property, so each must leave the other axis alone. The last argument of
    // the second snaps 10.4 to 10.
    engine::DOAnchorPosX(rect, 0, 0.5f);
    engine::DOAnchorPosY(rect, 10.4f, 0.5f, true);
    Step(30);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, 10}));
}

TEST_F(UITweensTest, LocalMoveAndAnchoredPositionAgree)
{
    auto* rect = RectOf(m_Image);
    rect->SetAnchors({0, 0}, {0, 0}); // anchored from the canvas's lower-left corner
    rect->SetAnchoredPosition({100, 100});
    const engine::Vector3 local = rect->LocalPosition(); // (-440, -860) from the canvas centre
    // An offset in local space is the same offset in anchored space, so (100, 100) becomes (150,
    // 120).
    engine::DOLocalMove(rect, local + engine::Vector3{50, 20, 0}, 0.5f);
    Step(30);
    EXPECT_NEAR(rect->AnchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 120, 1e-3f);
}

TEST_F(UITweensTest, FadesAndColoursAndFills)
{
    auto* group = m_Image->GetObject()->AddComponent<engine::CanvasGroup>();
    auto* text = engine::CreateUIObject("text", m_Canvas->GetObject())->AddComponent<engine::Text>();
    m_Image->SetType(engine::Image::Type::Filled);
    engine::DOFade(group, 0, 0.5f);
    engine::DOFade(text, 0.25f, 0.5f);
    // This tween and the fill tween run on the same image at once and must not disturb each other.
    engine::DOColor(m_Image, {1, 0, 0, 0.5f}, 0.5f);
    engine::DOFillAmount(m_Image, 0.3f, 0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.25f);
    EXPECT_EQ(m_Image->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(m_Image->FillAmount(), 0.3f);
}

TEST_F(UITweensTest, SliderValueTweenNotifiesEachStep)
{
    auto* slider = m_Image->GetObject()->AddComponent<engine::Slider>();
    slider->SetMaxValue(100);
    std::vector<float> heard;
    slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
    engine::DOValue(slider, 100, 0.5f);
    Step(30);
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    // The value changes in every step, the last one included, so 30 steps give 30 calls.
    EXPECT_EQ(heard.size(), 30u);
}

TEST_F(UITweensTest, JumpAndShakeEndWhereTheyShould)
{
    // A fixed seed makes the shake the same in every run.
    engine::Random::Seed(7);
    auto* rect = RectOf(m_Image);
    float highest = 0;
    engine::DOJumpAnchorPos(rect, {300, 0}, 80, 2, 0.5f).OnUpdate([&] {
        highest = std::max(highest, rect->AnchoredPosition().y);
    });
    Step(30);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{300, 0}));
    // The height is sampled once a step and can miss the exact top of a jump, hence the wide
    // tolerance.
    EXPECT_NEAR(highest, 80, 5);

    // A shake ends where it began, so the end position alone would not show that it ran.
    bool moved = false;
    engine::DOShakeAnchorPos(rect, 0.5f, 30).OnUpdate([&] {
        moved = moved || !(rect->AnchoredPosition() == Vector2{300, 0});
    });
    Step(30);
    EXPECT_TRUE(moved);
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{300, 0}));
}

TEST_F(UITweensTest, TweensStopWithTheirTargetAndAreKilledByIt)
{
    auto* rect = RectOf(m_Image);
    engine::Tween move = engine::DOAnchorPos(rect, {500, 0}, 1);
    Step(5);
    // Kill returns how many tweens it stopped on that target.
    EXPECT_EQ(engine::Tweens::Kill(rect), 1);
    EXPECT_FALSE(move.IsActive());

    engine::Tween fade = engine::DOFade(m_Image, 0, 1);
    engine::Object::Destroy(m_Image->GetObject());
    Step(2);
    EXPECT_FALSE(fade.IsActive());
    // A null target gives back a tween that tests false.
    EXPECT_FALSE(engine::DOAnchorPos(nullptr, {0, 0}, 1));
}

} // namespace
