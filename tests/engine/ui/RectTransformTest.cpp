/*
 * Checks how anchors, pivot, anchored position and size delta turn into a rect and a position, and
 * how setting one of these values changes the others. The fixture's parent is 400 x 200 with its
 * centre at the world origin, so its edges lie at x = -200 and 200 and at y = -100 and 100. Tests
 * change a child or the parent and read the result straight away; no engine step is needed. Later
 * tests add parent resizing, scale, rotation and changes of parent.
 */
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using engine::Object;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A failed check is reported at the lines in here, not at the caller, so looping tests need
// SCOPED_TRACE to tell which case failed. The tolerance takes up float rounding.
void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void ExpectNear(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest()
    {
        m_Parent = RectTransform::Of(engine::CreateUIObject("parent"));
        m_Parent->SetSizeDelta({400, 200}); // rect (-200, -100) to (200, 100)
    }
    // A new child has its anchors and pivot at the centre; the tests that set neither rely on
    // this.
    RectTransform* Child() { return RectTransform::Of(engine::CreateUIObject("child", m_Parent->GetObject())); }

    engine::Engine m_Engine;
    RectTransform* m_Parent;
};

// The size is the anchor span times the parent's size, plus sizeDelta. In "middle half width" that
// is 0.5 * 400 + 10 = 210 wide.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Measured from the pivot, not from the parent: a size of 210 with pivot 0.5 begins at -105.
    Rect rect;
    // The pivot's place in the parent: the anchor point plus anchoredPosition. For "top bar" the
    // anchor is at y = 100, so -10 gives 90.
    Vector2 localPosition;
    // Distances of the lower-left and upper-right corners from their own anchors. In "centred", 10
    // - 0.5 * 100 = -40 and 10 + 0.5 * 100 = 60 along x.
    Vector2 offsetMin, offsetMax;
};

// The parent's rect is 400 x 200 around its centre.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20},
     {-40, -5}, {60, 45}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-195, -95}, {5, 5},
     {105, 55}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0},
     {10, 5}, {-10, -5}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {-200, -60, 400, 60}, {0, 90}, {0, -70}, {0, -10}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {-50, -50, 50, 50}, {190, 90}, {-60, -60},
     {-10, -10}},
    {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {80, 40}, {0, -40, 80, 40}, {-180, 70}, {20, -70},
     {100, -30}},
    {"middle half width", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 30}, {-105, -15, 210, 30},
     {0, 0}, {-5, -15}, {5, 15}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndLocalPosition)
{
    for (const auto& c : kAnchorCases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        ExpectNear(rt->GetRect(), c.rect);
        ExpectNear(rt->LocalPosition().XY(), c.localPosition);
        ExpectNear(rt->OffsetMin(), c.offsetMin);
        ExpectNear(rt->OffsetMax(), c.offsetMax);
    }
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionMoveTogether)
{
    RectTransform* rt = Child();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetAnchoredPosition({30, -40});
    const Vector3 before = rt->LocalPosition();
    rt->SetLocalPosition(before + Vector3{5, 7, 0});
    // The top-left anchor is at (-200, 100). Moving the local position by (5, 7) has to move the
    // anchored position by the same amount: (30, -40) becomes (35, -33).
    ExpectNear(rt->AnchoredPosition(), {35, -33});
    rt->SetAnchoredPosition({0, 0});
    ExpectNear(rt->LocalPosition().XY(), {-200, 100});
}

TEST_F(RectTransformTest, ParentResizeMovesAnchoredChildren)
{
    RectTransform* rt = Child();
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetAnchoredPosition({-10, 10});
    ExpectNear(rt->LocalPosition().XY(), {190, -90});
    // The right edge moves from 200 to 300 and the child keeps its distance of 10, so its x goes
    // from 190 to 290. The height is unchanged, and so is y.
    m_Parent->SetSizeDelta({600, 200});
    ExpectNear(rt->LocalPosition().XY(), {290, -90});
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchorsKeepTheOtherEdges)
{
    RectTransform* rt = Child();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The edges are left -190, bottom -80, right 170 and top 60, which makes 360 x 140. The
    // centred pivot then lies at (-10, -10).
    ExpectNear(rt->GetRect(), {-180, -70, 360, 140});
    ExpectNear(rt->LocalPosition().XY(), {-10, -10});

    // Takes the wanted final width, although the anchors stretch. The size delta has to make up
    // the difference, 100 - 400 = -300, and the vertical axis is left alone.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->Size().x, 100, 1e-3f);
    EXPECT_NEAR(rt->Size().y, 140, 1e-3f);
}

TEST_F(RectTransformTest, InsetFromParentEdge)
{
    RectTransform* rt = Child();
    rt->SetPivot({0.5f, 0.5f});
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 80);
    const auto corners = rt->WorldCorners(); // bottom-left, top-left, top-right, bottom-right
    // The top edge is 10 below the parent's 100 and the left edge 20 right of its -200, giving
    // (-180, 90). With a size of 80 x 50 the opposite corner is (-100, 40).
    ExpectNear(corners[1].XY(), {-180, 90});
    ExpectNear(corners[3].XY(), {-100, 40});
}

TEST_F(RectTransformTest, WorldCornersFollowParentScaleAndRotation)
{
    m_Parent->SetLocalScale({2, 2, 1});
    m_Parent->SetLocalEulerAngles({0, 0, 90});
    RectTransform* rt = Child();
    rt->SetAnchoredPosition({50, 0});
    rt->SetSizeDelta({20, 10});
    const auto corners = rt->WorldCorners();
    // Local (40, -5) scaled by 2 is (80, -10); a quarter turn makes it (10, 80).
    ExpectNear(corners[0].XY(), {10, 80});
    // Local (60, 5) doubles to (120, 10) and turns to (-10, 120). After the quarter turn,
    // "top-right" names the corner of the unrotated rect, not the one seen at the top right.
    ExpectNear(corners[2].XY(), {-10, 120});
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrWorldPlacement)
{
    RectTransform* other = RectTransform::Of(engine::CreateUIObject("other"));
    other->SetSizeDelta({100, 100});
    other->SetAnchoredPosition({500, 0});
    RectTransform* rt = Child();
    rt->SetAnchoredPosition({10, 10});

    // With false the anchored position is kept and the object moves in the world: 500 + 10 = 510.
    // With true below, the world position is kept and the anchored position is worked out again
    // for the new parent.
    rt->GetObject()->SetParent(other->GetObject(), false);
    ExpectNear(rt->AnchoredPosition(), {10, 10});
    ExpectNear(rt->Position().XY(), {510, 10});

    rt->GetObject()->SetParent(m_Parent->GetObject(), true);
    ExpectNear(rt->Position().XY(), {510, 10});
    ExpectNear(rt->AnchoredPosition(), {510, 10});
}

TEST_F(RectTransformTest, UseTransformKeepsAPlainTransformsPlacement)
{
    Object* plain = Object::Create("plain", m_Parent->GetObject());
    plain->GetTransform()->SetLocalPosition({12, 34, 0});
    // Swaps the transform of an existing object. The position set on the plain one has to carry
    // over, and with centred anchors it equals the anchored position.
    auto* rt = plain->UseTransform<RectTransform>();
    ExpectNear(rt->LocalPosition().XY(), {12, 34});
    ExpectNear(rt->AnchoredPosition(), {12, 34});
}

} // namespace
