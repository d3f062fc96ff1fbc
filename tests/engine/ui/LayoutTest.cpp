/*
 * Checks where layout groups and the content size fitter put UI rects and how large those rects
 * become. The fixture hangs an empty 300 x 400 parent under a canvas; each test adds a group, a
 * fitter or a text to that parent, plus children where it needs them. Layout runs in Step(), so a
 * test changes settings first, steps, and only then reads rects back. Expected values are plain
 * sums of padding, spacing and child sizes, so they can be worked out by hand.
 */
#include "UITestScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::ContentSizeFitter;
using engine::LayoutElement;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;

class LayoutTest : public uitest::UITest {
protected:
    LayoutTest()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        m_Parent = engine::CreateUIObject("parent", canvas->GetObject());
        RectOf(m_Parent)->SetSizeDelta({300, 400});
    }
    static RectTransform* RectOf(Object* o) { return RectTransform::Of(o); }

    // Passing -1 leaves that size unrequested, so the group or its settings decide it: Child(-1,
    // 50) asks for a height of 50 and gets its width from the parent.
    Object* Child(float preferredWidth, float preferredHeight, float flexibleWidth = -1)
    {
        Object* child = engine::CreateUIObject("child", m_Parent);
        auto* element = child->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetPreferredHeight(preferredHeight);
        element->SetFlexibleWidth(flexibleWidth);
        return child;
    }
    // A child's rect relative to the parent's top-left corner: x right, y down.
    engine::Rect Placed(Object* child)
    {
        // Corners run bottom-left, top-left, top-right, bottom-right. Subtracting y in the order
        // parent minus child turns the upward world axis into a downward one. Width and height are
        // read along single axes, so the result holds only while nothing is rotated.
        const auto parent = RectOf(m_Parent)->WorldCorners();
        const auto c = RectOf(child)->WorldCorners();
        return {c[1].x - parent[1].x, parent[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
    }

    Object* m_Parent;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheParent)
{
    auto* group = m_Parent->AddComponent<engine::VerticalLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    group->SetSpacing(5);
    group->SetChildForceExpandHeight(false);
    Object* a = Child(-1, 50);
    Object* hidden = Child(-1, 70);
    // Neither the inactive child nor the one that ignores layout may take up height or a spacing
    // gap, though both sit between a and b.
    hidden->SetActive(false);
    Object* ignored = Child(-1, 70);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Object* b = Child(-1, 100);
    m_Parent->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();

    EXPECT_EQ(Placed(a), (engine::Rect{10, 10, 280, 50}));
    // b starts at 10 padding + 50 for a + 5 spacing = 65. The fitted height is 10 + 50 + 5 + 100 +
    // 10 = 175, and the widths are 300 - 20 = 280.
    EXPECT_EQ(Placed(b), (engine::Rect{10, 65, 280, 100}));
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().y, 175);

    // A new child is laid out by the next frame.
    Object* c = Child(-1, 20);
    Step();
    EXPECT_EQ(Placed(c), (engine::Rect{10, 170, 280, 20}));
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().y, 200);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareRoomByFlexibleSize)
{
    RectOf(m_Parent)->SetSizeDelta({500, 100});
    auto* group = m_Parent->AddComponent<engine::HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildForceExpandWidth(false);
    Object* a = Child(100, -1);
    Object* b = Child(100, -1, 1);
    Object* c = Child(100, -1);
    Step();
    EXPECT_EQ(Placed(a), (engine::Rect{0, 0, 100, 100}));
    // The row asks for 3 * 100 + 2 * 10 = 320 of 500. b is the one flexible child, so it takes all
    // 180 left over and grows to 280, which pushes c to 110 + 280 + 10 = 400.
    EXPECT_EQ(Placed(b), (engine::Rect{110, 0, 280, 100}));
    EXPECT_EQ(Placed(c), (engine::Rect{400, 0, 100, 100}));

    // Without flexible children the row is aligned instead; children keep their size when not controlled.
    b->GetComponent<LayoutElement>()->SetFlexibleWidth(-1);
    group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    group->SetChildControlHeight(false);
    RectOf(a)->SetSizeDelta({100, 40});
    Step();
    // The spare 180 is now split around the row, which starts at 90. With height control off, a
    // keeps its 40 and is centred at (100 - 40) / 2 = 30.
    EXPECT_EQ(Placed(a), (engine::Rect{90, 30, 100, 40}));
}

TEST_F(LayoutTest, GridFillsRowsOfCells)
{
    RectOf(m_Parent)->SetSizeDelta({350, 100});
    auto* grid = m_Parent->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    std::vector<Object*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(engine::CreateUIObject("cell", m_Parent));
    m_Parent->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_EQ(Placed(cells[0]), (engine::Rect{0, 0, 100, 100}));
    EXPECT_EQ(Placed(cells[4]), (engine::Rect{110, 110, 100, 100})); // three columns fit in 350
    EXPECT_EQ(Placed(cells[6]), (engine::Rect{0, 220, 100, 100}));
    // Seven cells in three columns need three rows: 3 * 100 + 2 * 10 = 320. With two columns below
    // they need four: 4 * 100 + 3 * 10 = 430.
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().y, 320);

    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    grid->SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
    Step();
    // Two columns of 210 centred in 350 start at 70; the first cell takes the right column.
    EXPECT_EQ(Placed(cells[0]), (engine::Rect{180, 0, 100, 100}));
    EXPECT_EQ(Placed(cells[1]), (engine::Rect{70, 0, 100, 100}));
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().y, 430);
}

TEST_F(LayoutTest, FitterSizesATextToItsPreferredSize)
{
    auto* text = m_Parent->AddComponent<engine::Text>();
    text->SetFontSize(40);
    text->SetText("Hi");
    auto* fitter = m_Parent->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().x, 41);
    EXPECT_FLOAT_EQ(RectOf(m_Parent)->Size().y, 47);
}

TEST_F(LayoutTest, SteadyLayoutLeavesRectsUntouched)
{
    m_Parent->AddComponent<engine::VerticalLayoutGroup>();
    Child(-1, 50);
    Child(-1, 60);
    Step();
    // The version counter stands in for comparing every rect: it has to stay put over three idle
    // frames, so a layout pass that reaches the same result must not count as a change.
    const uint64_t version = RectTransform::LayoutVersion();
    Step(3);
    EXPECT_EQ(RectTransform::LayoutVersion(), version);
}

} // namespace
