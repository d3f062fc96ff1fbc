/*
 * Checks which items a circular list shows, where its content stops and how cells are reused, by
 * scrolling or calling the list and reading back the content. The fixture builds the list through
 * MakeList, and the callback given to Init records the fills, so a test can compare the cells in
 * view with the items filled. ShowList has to follow Init, and a scroll made by hand needs a Step
 * before the list reacts. The expected numbers rest on a pitch of 220, a 200 cell plus 20 of
 * spacing, and on 70 of padding.
 */
#include "game/widgets/CircularScrollRect.h"

#include "ListFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using game::CircularScrollRect;

// A vertical list of one column in a 1000-unit area: cells 200 high with 20 between them, 30 above the first line
// and 40 below the last.
class CircularListTest : public widgettest::ListTest {
protected:
    CircularScrollRect* Vertical(int row = 1)
    {
        CircularScrollRect* list = MakeList<CircularScrollRect>({600, 1000}, {180, 200});
        list->m_Spacing = 20;
        list->m_Row = row;
        list->Top = 30;
        list->Bottom = 40;
        list->Init([this](engine::Object* cell, int index) {
            m_Filled.push_back(index);
            m_Shown[index] = cell;
        });
        return list;
    }
    // Cells are 200 wide here, so the pitch along x is again 220 and the content comes to the same
    // 8870. Top and Bottom pad the left and right ends.
    CircularScrollRect* Horizontal()
    {
        CircularScrollRect* list = MakeList<CircularScrollRect>({1000, 600}, {200, 180}, false);
        list->m_Spacing = 20;
        list->Top = 30;
        list->Bottom = 40;
        list->Init([this](engine::Object*, int index) { m_Filled.push_back(index); });
        return list;
    }
    // Scrolls the content by hand and lets the scroll view report the move.
    void ScrollTo(Vector2 position)
    {
        // A positive y lifts the content, which moves the view down the list.
        m_Content->SetAnchoredPosition(position);
        Step();
    }

    // Grows in call order until a test clears it, so back() is the item filled last.
    std::vector<int> m_Filled;
    // Entries are overwritten but not removed: after a scroll an old index may still point at a
    // cell that now serves another item.
    std::map<int, engine::Object*> m_Shown;
};

TEST_F(CircularListTest, FortyItemsNeedOneScreenfulOfCellsAndScrollingReusesThem)
{
    CircularScrollRect* list = Vertical();
    list->ShowList(40, 0);
    EXPECT_FLOAT_EQ(m_Content->Size().y, 8800 + 30 + 40);
    // Item 4 starts at 4 * 220 + 30 = 910, inside the 1000 view; item 5 would start at 1130.
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(m_Filled, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->MinIndex(), 0);
    EXPECT_EQ(list->MaxIndex(), 4);
    const int afterFirstShow = m_Built;

    // Steps of 150 stay below the pitch, so at most one new line enters per step. The loop ends at
    // 7800, hence the separate move to 7870.
    for (float y = 0; y <= 7870; y += 150)
        ScrollTo({0, y});
    ScrollTo({0, 7870});
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"35", "36", "37", "38", "39"}));
    // Four whole cells and five gaps take 900, which leaves room for parts of two more, six in
    // all. Seven would need 5 * 200 + 6 * 20 = 1120.
    EXPECT_LE(m_Built - afterFirstShow, 1) << "one cell more at most, for a line straddling both edges";
    EXPECT_EQ(m_Filled.back(), 39);
    // Each cell sits at its item's place in the content.
    const Vector2 last = engine::RectTransform::Of(m_Shown[39])->AnchoredPosition();
    EXPECT_FLOAT_EQ(last.x, 0);
    EXPECT_FLOAT_EQ(last.y, -(39 * 220 + 30));
}

// In a vertical list the offset is (index - 1) * 220, held between 0 and the end. Index 39 gives
// 38 * 220 = 8360 and is cut to 7870.
TEST_F(CircularListTest, VerticalContentPositionIsClampedToTheList)
{
    struct Case {
        const char* name;
        int index;
        float y;
    };
    // 8870 of content in a 1000 view ends at 7870.
    const Case kCases[] = {
        {"negative index: the first item", -3, 0},
        {"first item", 0, 0},
        {"item 1: its own line at the top", 1, 0},
        {"item 10: item 9 at the top", 10, 9 * 220},
        {"last item: no scrolling past the end", 39, 7870},
        {"beyond the count: the last item", 400, 7870},
    };
    CircularScrollRect* list = Vertical();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        list->ShowList(40, c.index);
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().x, 0);
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, c.y);
    }
    list->ShowList(40, 10);
    // At offset 1980 item 8, which ends at 1990, is still in view, and item 13 starts at 2890,
    // before the view's end at 2980.
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"8", "9", "10", "11", "12", "13"}))
        << "item 8 shows its last 10 units under the top padding";
}

// The offset is -index * 220 here, without the step back by one of the vertical list: index 10
// gives -2200, and 39 would give -8580 but stops at -7870.
TEST_F(CircularListTest, HorizontalContentPositionIsClampedToTheList)
{
    CircularScrollRect* list = Horizontal();
    const std::pair<int, float> kCases[] = {{-1, 0}, {0, 0}, {10, -2200}, {39, -7870}, {41, -7870}};
    for (auto [index, x] : kCases) {
        SCOPED_TRACE(index);
        list->ShowList(40, index);
        EXPECT_FLOAT_EQ(m_Content->Size().x, 8870);
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().x, x);
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 0);
    }
    list->ShowList(40, 10);
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"9", "10", "11", "12", "13", "14"}))
        << "item 9 shows its last 10 units at the left edge";
}

TEST_F(CircularListTest, GridCellsRunAcrossTheLineThenDown)
{
    CircularScrollRect* list = Vertical(3);
    struct Case {
        int index;
        Vector3 pos;
    };
    const Case kCases[] = {
        {0, {0, -30}}, {1, {200, -30}}, {2, {400, -30}}, {3, {0, -250}}, {7, {200, -470}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list->CulCellPosition(c.index), c.pos);
    }
    list->ShowList(7, 0);
    EXPECT_FLOAT_EQ(m_Content->Size().y, 1000) << "three lines are raised to the visible height";
    list->ShowList(20, 0);
    EXPECT_FLOAT_EQ(m_Content->Size().y, 7 * 220 + 70);
    EXPECT_EQ(ShownCount(), 15u) << "five lines of three";
}

TEST_F(CircularListTest, ShowingAgainReusesCellsAndPoolsTheSurplus)
{
    CircularScrollRect* list = Vertical();
    list->ShowList(40, 0);
    // A copy, because the fills below write into m_Shown itself.
    const std::map<int, engine::Object*> first = m_Shown;
    const int built = m_Built;

    m_Filled.clear();
    list->ShowList(3, 0);
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(list->PoolSize(), 2u);
    EXPECT_EQ(m_Filled, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Shown[i], first.at(i)) << "item " << i << " keeps its cell";

    list->ShowList(40, 0);
    EXPECT_EQ(ShownCount(), 5u);
    EXPECT_EQ(list->PoolSize(), 0u);
    EXPECT_EQ(m_Built, built) << "the pooled cells serve the new items";

    // With clearing, every cell goes back to the pool and comes out again, plus one for a sixth line in view.
    list->m_IsClearList = true;
    // Offset 19 * 220 = 4180 cuts through item 18, which ends at 4190, and the view reaches item
    // 23 at 5090.
    list->ShowList(40, 20);
    EXPECT_EQ(ShownCells(), (std::vector<std::string>{"18", "19", "20", "21", "22", "23"}));
    EXPECT_EQ(m_Built, built + 1);
    EXPECT_EQ(list->MinIndex(), 18);
    EXPECT_EQ(list->MaxIndex(), 23);
}

TEST_F(CircularListTest, NothingHappensForAnEmptyListOrACellOutsideIt)
{
    CircularScrollRect* list = Vertical();
    list->ShowList(0, 0);
    EXPECT_EQ(ShownCount(), 0u);
    EXPECT_EQ(list->MaxCount(), -1);

    list->ShowList(10, 0);
    m_Filled.clear();
    // A negative count leaves the former ten items in place.
    list->ShowList(-2, 3);
    EXPECT_EQ(list->MaxCount(), 10);
    EXPECT_TRUE(m_Filled.empty());

    // Positions run from 1 to 10 here, so 0 and 11 are the nearest misses on either side.
    for (int index : {0, 11, -1, 100})
        list->UpdateCell(index);
    EXPECT_TRUE(m_Filled.empty());
    list->UpdateCell(1); // counts from 1
    list->UpdateCell(10); // item 9: out of view, no cell
    EXPECT_EQ(m_Filled, (std::vector<int>{0}));
    m_Filled.clear();
    list->UpdateList();
    EXPECT_EQ(m_Filled, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(CircularListTest, AScrollViewThatOutlivesItsListScrollsOnAlone)
{
    CircularScrollRect* list = Vertical();
    list->ShowList(40, 0);
    engine::Object::Destroy(list);
    // Lets the destruction finish before the scroll. A listener left on the scroll view would then
    // be called on a list that is gone.
    Step();
    ScrollTo({0, 3000});
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 3000);
}

TEST_F(CircularListTest, AListThatCannotStartLogsAndStaysEmpty)
{
    engine::LogCapture log;
    CircularScrollRect* list = MakeList<CircularScrollRect>({600, 1000}, {180, 200});
    list->m_CellGameObject = [] { return engine::Object::Create("plain"); }; // no rect
    // Init finds that the template has no rect, logs it and leaves the list unstarted, which is
    // why ShowList logs as well and fills nothing.
    list->Init([](engine::Object*, int) {});
    list->ShowList(5, 0);
    Step();
    EXPECT_EQ(m_Content->GetObject()->ChildCount(), 0u);
    EXPECT_TRUE(log.Contains("has no rect"));
    EXPECT_TRUE(log.Contains("ShowList before Init"));
}

TEST_F(CircularListTest, GlideReachesItsTargetWithTheScrollViewOffMeanwhile)
{
    CircularScrollRect* list = Vertical();
    list->ShowList(40, 0);
    list->TweenMoveToPos(20, 0.5f);
    Step();
    EXPECT_FALSE(m_Scroll->Enabled());
    const float early = m_Content->AnchoredPosition().y;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 19 * 220);
    Step(30);
    EXPECT_TRUE(m_Scroll->Enabled());
    EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 19 * 220);
    EXPECT_EQ(ShownCells().front(), "18");

    // A glide time that never runs out jumps instead of keeping the scroll view off.
    for (float never : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        list->TweenMoveToPos(2, never);
        Step();
        EXPECT_TRUE(m_Scroll->Enabled());
        EXPECT_FLOAT_EQ(m_Content->AnchoredPosition().y, 220);
        // Puts the content back at 4180, so the next pass has to move it to 220 again instead of
        // finding it there.
        list->ShowList(40, 20);
    }

    // A glide cut short by hiding the list gives the scroll view back.
    list->TweenMoveToPos(0, 1);
    Step();
    list->GetObject()->SetActive(false);
    list->GetObject()->SetActive(true);
    EXPECT_TRUE(m_Scroll->Enabled());
}

} // namespace
