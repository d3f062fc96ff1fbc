/*
 * Exercises three more lists: one whose cells open a tip below them, one that turns whole pages,
 * and one that recycles a few rows over a long list. Each fixture builds its list in a scroll view
 * and records fills or reads positions, while the tests click, flick or move the content and then
 * step the engine until the motion has ended. The expected places follow from cell size plus
 * spacing, so a change to a fixture's sizes changes the numbers in its tests.
 */
#include "game/widgets/ExpandCircularScrollRect.h"
#include "game/widgets/LoopScrollRect.h"
#include "game/widgets/PageViewCircularScrollRect.h"

#include "ListFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

namespace {

using engine::Vector2;
using game::ExpandCircularScrollRect;
using game::LoopScrollRect;
using game::PageViewCircularScrollRect;

// --- expandable list ---

// Ten cells 100 high with 10 between them in a 500 view, 20 below the last; a tip of 150 with 30 around it.
class ExpandListTest : public widgettest::ListTest {
protected:
    struct Call {
        int index;
        bool needInit, expanded, animate;
    };
    ExpandCircularScrollRect* MakeExpand(float tipSpacing = 30)
    {
        ExpandCircularScrollRect* list = MakeList<ExpandCircularScrollRect>({400, 500}, {400, 100});
        list->m_Spacing = 10;
        list->Bottom = 20;
        list->m_ExpandTipsHeight = 150;
        list->m_TipsSpacing = tipSpacing;
        list->Init([this](engine::Object*, int index, bool needInit, bool expanded, bool animate) {
            m_Calls.push_back({index, needInit, expanded, animate});
        });
        return list;
    }
    // Reads where the cell's object stands at this moment, which during a move is not yet its
    // final place. The item must hold a cell, since obj is empty for items out of view.
    float CellY(ExpandCircularScrollRect* list, int index) const
    {
        return engine::RectTransform::Of(list->CellInfos()[static_cast<size_t>(index)].obj.Get())->AnchoredPosition().y;
    }
    std::vector<Call> m_Calls;
};

TEST_F(ExpandListTest, TheContentReachesPastTheLastCellWhicheverCellIsOpen)
{
    struct Case {
        const char* name;
        float tipSpacing;
        int open;
    };
    const Case kCases[] = {
        {"wide tip spacing, first cell open", 30, 0},
        {"wide tip spacing, middle cell open", 30, 5},
        {"wide tip spacing, last cell open", 30, 9},
        {"narrow tip spacing, middle cell open", 5, 5},
        {"no tip spacing, last cell open", 0, 9},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ExpandCircularScrollRect* list = MakeExpand(c.tipSpacing);
        // The arguments are the count, the cell to open, whether it is open, and the cell that
        // never opens, with -1 for none.
        list->ShowList(10, c.open, true, -1);
        ASSERT_TRUE(list->IsExpand());
        const float lastBottom = -list->CulCellPosition(9).y + 100;
        // The tip hangs below the open cell with its spacing above and below. With the last cell
        // open and a spacing of 30 it ends at 990 + 100 + 150 + 60 = 1300, so the content must
        // reach at least 1320.
        const float tipBottom = -list->CulCellPosition(c.open).y + 100 + 150 + 2 * c.tipSpacing;
        EXPECT_GE(m_Content->Size().y, std::max(lastBottom, tipBottom) + 20);
        // The next case builds a new list and points m_Content at it, so the old list is switched
        // off first.
        list->GetObject()->SetActive(false);
    }
}

TEST_F(ExpandListTest, OpeningACellMovesTheCellsAfterItAndTellsBothCells)
{
    ExpandCircularScrollRect* list = MakeExpand();
    list->ShowList(10, 0, false, 4);
    EXPECT_FALSE(list->IsExpand());
    EXPECT_FLOAT_EQ(CellY(list, 2), -220);

    m_Calls.clear();
    list->OnClickCell(1, true);
    EXPECT_TRUE(list->IsExpand());
    EXPECT_EQ(list->CurOpenIndex(), 1);
    // Gives the move time to end, so the cells are read at rest.
    Step(30);
    EXPECT_FLOAT_EQ(CellY(list, 1), -110) << "the open cell stays";
    // The push is 150 + 2 * 30 - 10 = 200, which takes cell 2 from -220 to -420.
    EXPECT_FLOAT_EQ(CellY(list, 2), -220 - 200) << "pushed by the tip, its spacing twice, less one spacing";
    bool openHeard = false;
    // Later calls overwrite the flag, so the last call for cell 1 decides.
    for (const Call& call : m_Calls)
        if (call.index == 1)
            openHeard = call.expanded && call.animate && !call.needInit;
    EXPECT_TRUE(openHeard);

    list->OnClickCell(4, true); // the cell that never opens
    EXPECT_EQ(list->CurOpenIndex(), 1);

    list->OnClickCell(1, false);
    EXPECT_FALSE(list->IsExpand());
    Step(30);
    EXPECT_FLOAT_EQ(CellY(list, 2), -220);

    m_Calls.clear();
    list->ShowExpandCell(-1);
    list->ShowExpandCell(10);
    list->ShowExpandCell(8); // out of view: no cell
    EXPECT_TRUE(m_Calls.empty());
    // The index outlasts the closing of the cell; IsExpand tells whether it is open.
    EXPECT_EQ(list->CurOpenIndex(), 1);
}

// A list that runs its visibility check on demand, as a scroll would.
struct CheckedExpandList : ExpandCircularScrollRect {
    using game::CircularScrollRect::UpdateCheck;
};

TEST_F(ExpandListTest, ACellRecycledWhileTheOpeningMovePlaysEndsOnItsOwnItemsPlace)
{
    auto* list = MakeList<CheckedExpandList>({400, 500}, {400, 100});
    list->m_Spacing = 10;
    list->Bottom = 20;
    list->m_ExpandTipsHeight = 150;
    list->m_TipsSpacing = 30;
    list->Init([](engine::Object*, int, bool, bool, bool) {});
    list->ShowList(10, 0, false, -1);
    list->OnClickCell(0, true);
    // Two updates leave the opening move under way, so the check below hands out cells that are
    // still moving.
    Step(2);
    // With cell 0 open, item 3 ends at 3 * 110 + 200 + 100 = 630. At 700 items 0 to 3 are
    // therefore out of view and their cells are free for later items. A move left running would
    // carry such a cell to its former item's place.
    m_Content->SetAnchoredPosition({0, 700});
    list->UpdateCheck();
    Step(40);
    int shown = 0;
    for (const auto& info : list->CellInfos()) {
        if (!info.obj)
            continue;
        ++shown;
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(info.obj.Get())->AnchoredPosition().y, info.pos.y)
            << "item " << info.Index;
    }
    // Keeps the test from passing when no item holds a cell.
    EXPECT_GT(shown, 0);
}

// --- page view ---

// Five pages of 600 in a 600 view, side by side.
class PageViewTest : public widgettest::ListTest {
protected:
    PageViewTest()
    {
        m_Page = MakeList<PageViewCircularScrollRect>({600, 400}, {600, 400}, false);
        m_Page->Init([this](engine::Object*, int index) { m_Filled.push_back(index); });
    }
    // A negative velocity drives the content left, towards later pages.
    void Flick(float velocity)
    {
        engine::PointerEventData data;
        m_Page->OnBeginDrag(data);
        // Set between the two drag calls because the release decides from this speed whether a
        // page turns.
        m_Scroll->SetVelocity({velocity, 0});
        m_Page->OnEndDrag(data);
    }
    PageViewCircularScrollRect* m_Page;
    std::vector<int> m_Filled;
};

TEST_F(PageViewTest, PagesAreRebuiltForEveryShow)
{
    m_Page->ShowList(5, 2);
    // Page i of n sits at i / (n - 1) of the scroll range.
    EXPECT_EQ(m_Page->PageValues(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(m_Page->TargetPos(), 0.5f);
    Step(120);
    EXPECT_NEAR(m_Scroll->HorizontalNormalizedPosition(), 0.5f, 1e-3);
    // Five pages less the view leave 3000 - 600 = 2400 of travel, and half of that is 1200.
    EXPECT_NEAR(m_Content->AnchoredPosition().x, -1200, 1);

    m_Page->ShowList(3, 7);
    EXPECT_EQ(m_Page->PageValues(), (std::vector<float>{0, 0.5f, 1}));
    // Index 7 is cut to the last of the three pages.
    EXPECT_EQ(m_Page->NowIndex(), 2);
    m_Page->ShowList(1, 0);
    // A single page has no travel, and i / (n - 1) would divide by zero.
    EXPECT_EQ(m_Page->PageValues(), std::vector<float>{0});
}

TEST_F(PageViewTest, AFlickTurnsOnePageWithinTheList)
{
    m_Page->ShowList(5, 0);
    struct Case {
        const char* name;
        float velocity;
        int page;
        bool filled;
    };
    // The cases build on one another: the page goes 0, 0, 1, 2, 1, so their order matters. A speed
    // of 40 turns nothing and 60 is enough, while 400 still turns just one page.
    const Case kCases[] = {
        {"a slow release turns nothing", -40, 0, false},
        {"towards the start at the first page", 400, 0, false},
        {"towards the end", -400, 1, true},
        {"towards the end again", -60, 2, true},
        {"back", 300, 1, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Filled.clear();
        Flick(c.velocity);
        Step(120);
        EXPECT_EQ(m_Page->NowIndex(), c.page);
        // A turn fills the page it arrives at once; a release that stays fills nothing.
        EXPECT_EQ(m_Filled.size(), c.filled ? 1u : 0u);
        EXPECT_EQ(m_Scroll->Velocity(), Vector2(0, 0)) << "the page glide alone moves on";
    }
    m_Page->SetToPageIndex(4);
    EXPECT_FLOAT_EQ(m_Page->TargetPos(), 1);
    Flick(-500);
    EXPECT_EQ(m_Page->NowIndex(), 4);
}

// --- recycling rows ---

class Row : public game::LoopScrollRectItem {
public:
    std::vector<int> shown;
    void RefreshItem(int index) override { shown.push_back(index); }
};

// Rows 90 high with 10 between them in a 500 view: six rows in all.
class LoopListTest : public widgettest::ListTest {
protected:
    LoopListTest()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        auto* image = MakeImage("loop", canvas->GetObject(), {0, 0}, {400, 500});
        m_Scroll = image->GetObject()->AddComponent<engine::ScrollRect>();
        m_Content = RectOf(MakeImage("content", image->GetObject(), {0, 0}, {400, 500}));
        m_Content->SetAnchors({0, 1}, {0, 1});
        m_Content->SetPivot({0, 1});
        m_Scroll->SetContent(m_Content);
        m_Scroll->SetHorizontal(false);
        m_Scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        m_Loop = image->GetObject()->AddComponent<LoopScrollRect>();
        // The 10 between rows is not set here, so the tests rely on it being the list's default.
        m_Loop->Top = 5;
        m_Loop->ItemCell = [this] {
            ++m_Built;
            engine::Object* object = engine::CreateUIObject("row");
            engine::RectTransform::Of(object)->SetSizeDelta({400, 90});
            // The list works through the LoopScrollRectItem on each row, so the template has to
            // carry one.
            object->AddComponent<Row>();
            return object;
        };
        Step();
    }
    // The data index of each shown row, top first, checked against where the row sits.
    std::vector<int> Rows() const
    {
        std::vector<int> out;
        for (const auto& row : m_Loop->Visible()) {
            out.push_back(row->Index());
            EXPECT_FLOAT_EQ(engine::RectTransform::Of(row->GetObject())->AnchoredPosition().y,
                            -(100.0f * row->Index() + 5));
        }
        return out;
    }
    LoopScrollRect* m_Loop;
};

TEST_F(LoopListTest, ScrollingRecyclesSixRowsThroughTheWholeList)
{
    engine::LogCapture log;
    m_Loop->RefreshScrollView(0, 50);
    EXPECT_EQ(m_Loop->GetVisualNums(), 6);
    // The last row has no gap after it. The 4995 of content less the 500 view puts the end of the
    // scroll at 4495.
    EXPECT_FLOAT_EQ(m_Loop->GetTotalHeight(), 50 * 100 - 10 + 5);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3, 4}));
    Step();
    // Steps of 37 are well below the pitch of 100, so rows are recycled one at a time. The loop
    // stops at 4477, short of the end.
    for (float y = 0; y <= 4495; y += 37) {
        m_Content->SetAnchoredPosition({0, y});
        Step();
        const std::vector<int> rows = Rows();
        // Stops the test here because front() on an empty vector is undefined.
        ASSERT_FALSE(rows.empty());
        // The first shown row is the first whose bottom is below the view's top.
        EXPECT_GT(rows.front() * 100 + 5 + 90, y);
        EXPECT_TRUE(rows.front() == 0 || (rows.front() - 1) * 100 + 5 + 90 <= y) << y;
        EXPECT_LE(rows.size(), 6u);
    }
    m_Content->SetAnchoredPosition({0, 4495});
    Step();
    // Row 44 ends at 4405 + 90 = 4495, exactly the view's top, and counts as out.
    EXPECT_EQ(Rows(), (std::vector<int>{45, 46, 47, 48, 49}));
    // Four whole rows and five gaps take 410 of the 500, leaving room for parts of two more. Seven
    // rows would need 5 * 90 + 6 * 10 = 510.
    EXPECT_EQ(m_Built, 6);
    EXPECT_FALSE(log.Contains("没有元素了"));

    // A jump far down the list starts again from the rows in view.
    m_Content->SetAnchoredPosition({0, 1000});
    Step();
    EXPECT_EQ(Rows(), (std::vector<int>{10, 11, 12, 13, 14}));
}

TEST_F(LoopListTest, RowsAreShownFromTheTopOrTheMiddle)
{
    struct Case {
        const char* name;
        LoopScrollRect::ShowPlaceType place;
        int index;
        float offset;
    };
    // Top places the content at index * 100, Center two rows less. Index 48 asks for 4800 and is
    // cut to the end at 4495.
    const Case kCases[] = {
        {"top", LoopScrollRect::ShowPlaceType::Top, 20, 2000},
        {"middle: two rows above", LoopScrollRect::ShowPlaceType::Center, 20, 1800},
        {"near the end: the end of the list", LoopScrollRect::ShowPlaceType::Top, 48, 4495},
        {"middle of the first row: the top", LoopScrollRect::ShowPlaceType::Center, 0, 0},
    };
    m_Loop->RefreshScrollView(0, 50);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Loop->CurShowPlace = c.place;
        m_Loop->RefreshItemByIndex(c.index);
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, c.offset);
    }
    m_Built = 0;
    // 50 is one past the last row and -1 one before the first. The last case left the content at
    // 0, so the checks below mean that neither call moved it or built a row.
    m_Loop->RefreshScrollView(50, 50);
    m_Loop->RefreshScrollView(-1, 50);
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 0) << "ignored";
    EXPECT_EQ(m_Built, 0);
}

TEST_F(LoopListTest, AMoveGlidesLinearlyWithTheScrollViewOff)
{
    m_Loop->RefreshScrollView(0, 50);
    Step();
    m_Loop->MoveToItemByIndex(10, 0.5f);
    Step(15);
    EXPECT_FALSE(m_Scroll->Enabled());
    EXPECT_TRUE(m_Loop->IsMoving());
    // Fifteen updates are half of the 0.5 s, so a linear move is halfway. One update covers about
    // 33 units, so a tolerance of 2 would catch a move that is an update early or late.
    EXPECT_NEAR(m_Content->AnchoredPosition().y, 500, 2);
    Step(20);
    EXPECT_TRUE(m_Scroll->Enabled());
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 1000);
    EXPECT_EQ(Rows(), (std::vector<int>{10, 11, 12, 13, 14}));

    m_Loop->MoveToItemByIndex(30, 1);
    Step(2);
    // A time of zero jumps within the call itself, so the checks follow without a Step.
    m_Loop->MoveToItemByIndex(0, 0);
    EXPECT_TRUE(m_Scroll->Enabled()) << "a jump ends the move in progress";
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 0);
    EXPECT_EQ(Rows().front(), 0);

    m_Loop->MoveToItemByIndex(30, 1);
    Step(2);
    m_Loop->GetObject()->SetActive(false);
    m_Loop->GetObject()->SetActive(true);
    EXPECT_TRUE(m_Scroll->Enabled()) << "hiding the list ends the move";
    EXPECT_FALSE(m_Loop->IsMoving());
}

} // namespace
