/*
 * Plays pointer drags into a vertical scroll view and checks how its content moves. Clamping,
 * elastic stretch, inertia, the normalized position and the disabled state are covered. Drag
 * presses, moves and releases with a Step after each move, so the scroll view sees motion spread
 * over frames. Y() then gives the scroll offset: 0 shows the top of the content, and it grows as
 * the content moves up, to 2000 - 600 = 1400 at the bottom.
 */
#include "UITestScene.h"

#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace {

using engine::PointerInput;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

// A 600 x 600 vertical scroll view at the screen's centre over a content hanging from its top.
class ScrollRectTest : public uitest::UITest {
protected:
    ScrollRectTest()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        auto* view = MakeImage("view", canvas->GetObject(), {0, 0}, {600, 600});
        m_Scroll = view->GetObject()->AddComponent<ScrollRect>();
        m_Content = RectOf(MakeImage("content", view->GetObject(), {0, 0}, {600, 2000}));
        // Anchor and pivot both sit at the top centre, so an anchored y of 0 puts the content's
        // top edge on the view's top edge.
        m_Content->SetAnchors({0.5f, 1}, {0.5f, 1});
        m_Content->SetPivot({0.5f, 1});
        m_Content->SetAnchoredPosition({0, 0});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetHorizontal(false);
        Step();
    }

    // Drags from the view's centre by `distance` (reference units, up positive) in `frames` equal steps.
    void Drag(float distance, int frames, bool release = true)
    {
        PointerInput::PressAtReference({540, 960});
        PointerInput::MoveAtReference({540, 960 + (distance > 0 ? 12.0f : -12.0f)}); // past the drag threshold
        Step();
        for (int i = 1; i <= frames; ++i) {
            PointerInput::MoveAtReference({540, 960 + distance * i / frames});
            Step();
        }
        if (release) {
            PointerInput::ReleaseAtReference({540, 960 + distance});
            Step();
        }
    }
    float Y() const { return m_Content->AnchoredPosition().y; }

    ScrollRect* m_Scroll;
    RectTransform* m_Content;
};

TEST_F(ScrollRectTest, ClampedStopsAtBothEnds)
{
    m_Scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(-300, 5); // pulls the content down past its top
    EXPECT_FLOAT_EQ(Y(), 0);
    // Without inertia only the drags move the content. Even counted from the 12-unit threshold
    // move, three of them make 3 * 488 = 1464, enough to pass 1400.
    m_Scroll->SetInertia(false);
    Drag(500, 5);
    Drag(500, 5);
    Drag(500, 5);
    EXPECT_FLOAT_EQ(Y(), 1400); // 2000 of content in a 600 view
    EXPECT_FLOAT_EQ(m_Scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticStretchesLessThanThePullAndSpringsBack)
{
    Drag(-300, 5, false);
    const float stretched = Y();
    EXPECT_LT(stretched, -30);
    // 288 is the 300 of travel less the 12 spent on passing the drag threshold.
    EXPECT_GT(stretched, -288); // the rubber band gives less than the pointer's travel
    PointerInput::ReleaseAtReference({540, 660});
    Step();
    float previous = Y();
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_GE(Y(), previous - 1e-3f); // back towards the top without overshooting
        EXPECT_LE(Y(), 0.0f);
        previous = Y();
    }
    Step(60);
    EXPECT_NEAR(Y(), 0, 0.5f);
    // Comparing with zero asks for a real stop; a small leftover speed would fail.
    EXPECT_FLOAT_EQ(m_Scroll->Velocity().y, 0);
}

TEST_F(ScrollRectTest, InertiaDecaysByTheDecelerationRatePerSecond)
{
    // Long enough that the glide meets no end, so friction alone changes the speed.
    m_Content->SetSizeDelta({600, 100000});
    Drag(400, 10);
    const float v0 = m_Scroll->Velocity().y;
    EXPECT_GT(v0, 1000);
    const float y0 = Y();
    Step(60);
    // Sixty steps are one second, after which 0.135 of the speed should be left.
    EXPECT_NEAR(m_Scroll->Velocity().y, v0 * 0.135f, v0 * 0.001f);
    EXPECT_GT(Y(), y0 + 100);

    m_Scroll->SetDecelerationRate(0.01f);
    // Decay alone over these five seconds would still leave 0.01^5 of the speed, so the view has
    // to cut a tiny speed to zero for the content to rest.
    Step(300);
    EXPECT_FLOAT_EQ(m_Scroll->Velocity().y, 0);
    const float rest = Y();
    Step(10);
    EXPECT_FLOAT_EQ(Y(), rest);

    Drag(400, 10);
    m_Scroll->StopMovement();
    const float stopped = Y();
    Step(10);
    EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndIsReported)
{
    std::vector<Vector2> reported;
    m_Scroll->OnValueChanged().AddListener([&](Vector2 p) { reported.push_back(p); });
    EXPECT_FLOAT_EQ(m_Scroll->VerticalNormalizedPosition(), 1);
    m_Scroll->SetVerticalNormalizedPosition(0.25f);
    // 1 is the top and 0 the bottom, so 0.25 means three quarters of the way down: 0.75 * 1400 =
    // 1050. The content moves at once, while listeners hear of it in the next step, and only once
    // per change.
    EXPECT_FLOAT_EQ(Y(), 1050);
    Step();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].y, 0.25f);
    Step();
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ScrollRectTest, DisabledScrollViewTakesNoDrag)
{
    m_Scroll->SetEnabled(false);
    Drag(300, 5);
    EXPECT_FLOAT_EQ(Y(), 0);
}

} // namespace
