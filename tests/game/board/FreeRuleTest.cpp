/*
 * Checks which tiles are free and how the board keeps that knowledge up to date. One table of
 * cases runs through the list-based check, the reference dealer and a live board, so the three
 * cannot drift apart. The later tests change a live board by removing, undoing or moving tiles,
 * then compare its stored cover flags, its list order and its lookups by cell with what the new
 * layout demands. Positions are exact decimals, so tiles on half units can be looked up as
 * reliably as those on whole ones.
 */
#include "tests/game/board/BoardFixture.h"

#include "tests/support/ReferenceDealer.h"
#include "game/data/CardConstant.h"
#include "game/board/LayoutIndex.h"

#include <algorithm>

namespace {

using namespace boardtest;
using game::Card;
using game::CardController;
using game::FloatVec2;

struct FreeCase {
    const char* name;
    std::vector<LayoutPosition> board; // without the tile
    LayoutPosition tile;
    // Only layers 0 to groupCount - 1 are examined, so a tile on layer 1 covers nothing when this
    // is 1.
    int groupCount;
    bool covered;
};

// A tile is covered when both its sides are taken or when a tile lies over it. A side is taken by
// a tile on the same layer exactly two units left or right and at most one row off. A tile on a
// higher layer covers it from one unit away in x and y, even with an empty layer between, but not
// from one and a half.
const FreeCase kFreeCases[] = {
    {"blocked on both sides", {P(2, 1, 0), P(-2, -1, 0)}, P(0, 0, 0), 1, true},
    {"blocked on the right only", {P(2, 1, 0)}, P(0, 0, 0), 1, false},
    {"side tiles two rows off do not count", {P(2, 2, 0), P(-2, -2, 0)}, P(0, 0, 0), 1, false},
    {"one side, the other two rows off", {P(2, 1, 0), P(-2, -2, 0)}, P(0, 0, 0), 1, false},
    {"every side cell pair blocks", {P(2, 0, 0), P(-2, 1, 0)}, P(0, 0, 0), 1, true},
    {"half a tile beside is not a side cell", {P("1.5", "0", 0), P(-2, 0, 0)}, P(0, 0, 0), 1, false},
    {"corner of a tile two layers up", {P(1, -1, 2)}, P(0, 0, 0), 3, true},
    {"one and a half across two layers up", {P("1.5", "0", 2)}, P(0, 0, 0), 3, false},
    {"straight above", {P(0, 0, 1)}, P(0, 0, 0), 2, true},
    {"above but beyond one unit", {P(0, 2, 1), P(2, 0, 1)}, P(0, 0, 0), 2, false},
    {"lower layers never cover", {P(0, 0, 0), P(2, 0, 0), P(-2, 0, 0)}, P(0, 0, 1), 2, false},
    {"top layer covered by its sides", {P(2, 0, 2), P(-2, 0, 2), P(0, 0, 1)}, P(0, 0, 2), 3, true},
    {"layers at or above groupCount are not examined", {P(0, 0, 1)}, P(0, 0, 0), 1, false},
    {"2 and 2.0 are the same cell", {P("2.0", "0", 0), P("-2.00", "1.0", 0)}, P(0, 0, 0), 1, true},
    {"half-unit tiles", {P("2.5", "1", 0), P("-1.5", "0", 0)}, P("0.5", "0", 0), 1, true},
    {"half-unit tile above", {P("0.5", "-1", 1)}, P("-0.5", "0", 0), 2, true},
};

TEST(FreeRule, Cases)
{
    for (const FreeCase& c : kFreeCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::optional<LayoutPosition>> list(c.board.begin(), c.board.end());
        // The tile itself is in the list, as on a real board, and must not count as its own
        // blocker.
        list.insert(list.begin(), c.tile);
        EXPECT_EQ(CardController::CheckCovered(list, c.tile, c.groupCount), c.covered);
        EXPECT_EQ(reference::CheckCovered(list, c.tile, c.groupCount), c.covered);
        // Entries that are nothing (dealt positions) are skipped.
        list.push_back(std::nullopt);
        EXPECT_EQ(CardController::CheckCovered(list, c.tile, c.groupCount), c.covered);
    }
}

using BoardTest = BoardFixture;

TEST_F(BoardTest, LiveContainerAnswersTheFreeRuleTable)
{
    for (const FreeCase& c : kFreeCases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutPosition> cards = c.board;
        // The tile comes last here and first in the test above; its place in the list must not
        // matter.
        cards.push_back(c.tile);
        Build(Level(cards, c.groupCount));
        Card* tile = TileAt(c.tile);
        ASSERT_NE(tile, nullptr);
        // Asks the board afresh, while the next line reads the flag stored on the tile; both have
        // to agree with the table.
        EXPECT_EQ(m_Board->CheckCovered(tile), c.covered);
        EXPECT_EQ(tile->IsCover, c.covered); // refreshed at the end of the entry
    }
}

// `refreshed` names the tiles whose cover flag must be recomputed once `removed` is gone; the
// other tiles of `board` must be left alone.
struct RefreshCase {
    const char* name;
    std::vector<LayoutPosition> board;
    LayoutPosition removed;
    int groupCount;
    std::vector<LayoutPosition> refreshed;
};

// In the first case (6,0) and (2,1) are sides of (4,0) on its own layer, while (8,0) is too far
// and (2,2) is two rows off. Below it, (4,1), (5,1) and (3,-1) lie within one unit, but (4,2) and
// (6,0) do not. The tile above it was never blocked by it.
const RefreshCase kRefreshCases[] = {
    {"sides on its layer and the cells under it",
        {P(4, 0, 1), P(4, 1, 0), P(6, 0, 1), P(8, 0, 1), P(2, 1, 1), P(2, 2, 1), P(5, 1, 0), P(3, -1, 0), P(4, 2, 0),
            P(6, 0, 0), P(4, 0, 2)},
        P(4, 0, 1), 3, {P(4, 1, 0), P(6, 0, 1), P(2, 1, 1), P(5, 1, 0), P(3, -1, 0)}},
    {"every lower layer, never a higher one",
        {P(0, 0, 2), P(1, 1, 1), P(0, -1, 0), P(2, 0, 0), P(-2, 0, 2), P(0, 0, 3), P(1, 0, 3)},
        P(0, 0, 2), 4, {P(1, 1, 1), P(0, -1, 0), P(-2, 0, 2)}},
};

TEST_F(BoardTest, RemovalRefreshesExactlyTheTilesItCouldHaveBlocked)
{
    for (const RefreshCase& c : kRefreshCases) {
        SCOPED_TRACE(c.name);
        Build(Level(c.board, c.groupCount));
        Card* removed = TileAt(c.removed);
        ASSERT_NE(removed, nullptr);
        m_Board->cardGroup->RemoveCard(removed);
        // Every remaining tile gets the wrong state; refreshed ones come back right, the others stay wrong.
        std::vector<Card*> others;
        for (const auto& ref : m_Board->cardGroup->GetCardList()) {
            ref->IsCover = !m_Board->CheckCovered(ref.Get());
            others.push_back(ref.Get());
        }
        // Works from the place of a tile that has already left the list, so the tile object must
        // still be readable after RemoveCard.
        m_Board->RefreshCover(removed);
        for (Card* card : others) {
            const LayoutPosition p = card->GetPosition();
            const bool expected =
                std::find(c.refreshed.begin(), c.refreshed.end(), p) != c.refreshed.end();
            // Compares two truths: the flag must be right for a tile named in the case and still
            // wrong for the rest, so refreshing too much fails as surely as refreshing too little.
            EXPECT_EQ(card->IsCover == m_Board->CheckCovered(card), expected) << Text(p);
        }
    }
}

TEST_F(BoardTest, QueriesFindTilesByCellInListOrder)
{
    game::CardGroup* group =
        Build(Level({P(0, 0, 1), P(2, 0, 0), P(0, 0, 0), P(1, 1, 0), P(-2, 0, 0), P(4, 0, 0)}, 2), {1, 2, 3, 3, 2, 1});
    ASSERT_NE(group, nullptr);
    // The first tile in list order on (0, 0) is the upper one, listed first.
    EXPECT_EQ(group->GetCard(FloatVec2(D("0.0"), D("0"))), TileAt(P(0, 0, 1)));
    // A cell without a tile gives a null pointer.
    EXPECT_EQ(group->GetCard(FloatVec2(D("9"), D("0"))), nullptr);

    // The cells are asked for as 4, 0, 2, yet the tiles come back as 2, 0, 4, the order of the
    // list. The empty cell (7, 7) adds nothing, and the upper tile on (0, 0) is left out because
    // layer 0 is asked for.
    const std::vector<FloatVec2> cells = {{D("4"), D("0")}, {D("0"), D("0")}, {D("2"), D("0")}, {D("7"), D("7")}};
    const std::vector<Card*> onGround = group->GetCardList(cells, 0);
    ASSERT_EQ(onGround.size(), 3u);
    EXPECT_EQ(onGround[0], TileAt(P(2, 0, 0)));
    EXPECT_EQ(onGround[1], TileAt(P(0, 0, 0)));
    EXPECT_EQ(onGround[2], TileAt(P(4, 0, 0)));
    EXPECT_TRUE(group->GetCardList(cells, 5).empty());

    // Covered: (0,0,0) and (1,1,0) under the top tile, (2,0,0) between (0,0,0) and (4,0,0).
    std::vector<Card*> show, cover, lucky;
    // The flag outranks being covered: this tile goes to `lucky` and not to `cover`. The six tiles
    // split into one lucky, two covered and three shown, with none listed twice.
    TileAt(P(1, 1, 0))->IsFindCardProp = true;
    group->GetCoveredCardList(show, cover, lucky);
    EXPECT_EQ(lucky, std::vector<Card*>({TileAt(P(1, 1, 0))}));
    EXPECT_EQ(cover, std::vector<Card*>({TileAt(P(2, 0, 0)), TileAt(P(0, 0, 0))}));
    EXPECT_EQ(show, std::vector<Card*>({TileAt(P(0, 0, 1)), TileAt(P(-2, 0, 0)), TileAt(P(4, 0, 0))}));

    Card* top = TileAt(P(0, 0, 1));
    // Turning the tile over moves it from the upward list to the turned-over list; covered tiles
    // are in neither.
    top->isTurnOver = true;
    EXPECT_EQ(group->GetTurnOverShowedCardList(), std::vector<Card*>({top}));
    EXPECT_EQ(group->GetUpwardShowedCardList(), std::vector<Card*>({TileAt(P(-2, 0, 0)), TileAt(P(4, 0, 0))}));

    Remove(top);
    EXPECT_EQ(group->GetCard(FloatVec2(D("0"), D("0"))), TileAt(P(0, 0, 0)));
    EXPECT_TRUE(TileAt(P(0, 0, 0))->IsCover); // now held by its sides
    // Only the top tile held this one; nothing stands at x -1 or 3 beside it.
    EXPECT_FALSE(TileAt(P(1, 1, 0))->IsCover);
    EXPECT_EQ(group->GetCardList().size(), 5u);
    EXPECT_FALSE(group->isClear());
}

TEST_F(BoardTest, TilesArePlacedByTheTileFormula)
{
    // One unit is 98.5 wide and 136 high, with 25.5 added to x. The tile on layer 1 is also
    // shifted 17 left and 35 up, which puts it at (205.5, -101); the lower one lands at (-319.25,
    // 272).
    Build(Level({P("2", "-1", 1), P("-3.5", "2", 0)}, 2));
    const engine::Vector3 upper = TileAt(P(2, -1, 1))->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(upper.x, 25.5f + 197 - 17);
    EXPECT_FLOAT_EQ(upper.y, -136 + 35);
    const engine::Vector3 lower = TileAt(P("-3.5", "2", 0))->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(lower.x, 25.5f - 3.5f * 98.5f);
    EXPECT_FLOAT_EQ(lower.y, 272);
    const engine::Vector3 container = m_Board->cardGroup->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(container.x, game::CardConstant::CardGroupOffsetForShadowX);
    EXPECT_FLOAT_EQ(container.y, 0);
}

TEST_F(BoardTest, TilesTakeTapsOnlyWhenFreeInPlayAndBeforeTheEnd)
{
    bool over = false;
    // The hook reads `over` by reference, so setting it later changes the next answer without any
    // refresh of the tiles.
    m_Board->GetHooks().IsGameOver = [&] { return over; };
    m_Board->ResetLevel();
    m_Board->CurGameLevel = Level({P(0, 0, 0), P(0, 0, 1)}, 2);
    // The entry is left unfinished on purpose, so that a free tile can be asked while it is still
    // coming in.
    ASSERT_TRUE(m_Board->CreateLevel(std::nullopt, std::vector<int>{5, 5}, std::nullopt));
    Card* lower = TileAt(P(0, 0, 0));
    Card* upper = TileAt(P(0, 0, 1));
    EXPECT_FALSE(upper->IsCanTouch()); // still entering
    m_Board->cardGroup->ShowCardSuccess();
    EXPECT_TRUE(upper->IsCanTouch());
    EXPECT_FALSE(lower->IsCanTouch());
    over = true;
    EXPECT_FALSE(upper->IsCanTouch());
}

TEST_F(BoardTest, UndoPutsTheListInLayerThenDiagonalOrder)
{
    game::CardGroup* group = Build(
        Level({P(4, 0, 0), P(0, 2, 1), P(-2, 0, 0), P(2, 4, 0), P(0, 0, 0), P(6, 0, 1), P(3, 1, 0)}, 2),
        {1, 2, 3, 4, 5, 6, 7});
    ASSERT_NE(group, nullptr);
    Card* gone = TileAt(P(3, 1, 0));
    // Both flags are set before the snapshot is taken, so finding them false later shows that the
    // undo does not bring them back.
    gone->IsFindCardProp = true;
    gone->CanTurnOver = true;
    const game::CrushedCard crushed = gone->Crushed();
    Remove(gone);

    Card* back = group->UndoCard(crushed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Value, 7);
    EXPECT_FALSE(back->IsFindCardProp);
    EXPECT_FALSE(back->CanTurnOver);
    // The returned tile starts as Born, not Active, though it keeps its old face and OrderIndex.
    EXPECT_EQ(back->State, game::CardState::Born);
    EXPECT_EQ(back->OrderIndex, crushed.OrderIndex);
    EXPECT_EQ(TileAt(P(3, 1, 0)), back);

    // Layer 0 by x - y: (2,4) -2, (-2,0) -2, (0,0) 0, (3,1) 2, (4,0) 4; then layer 1: (0,2) -2, (6,0) 6. Equal keys
    // may come in either order.
    std::vector<LayoutPosition> order;
    for (const auto& ref : group->GetCardList())
        order.push_back(ref->GetPosition());
    ASSERT_EQ(order.size(), 7u);
    EXPECT_TRUE((order[0] == P(2, 4, 0) && order[1] == P(-2, 0, 0)) || (order[0] == P(-2, 0, 0) && order[1] == P(2, 4, 0)));
    // The tile was built last but comes back fourth, so the undo sorts the list instead of
    // appending to it.
    EXPECT_EQ(std::vector<LayoutPosition>(order.begin() + 2, order.end()),
        std::vector<LayoutPosition>({P(0, 0, 0), P(3, 1, 0), P(4, 0, 0), P(0, 2, 1), P(6, 0, 1)}));

    // The tiles are redrawn in list order, after the container's other children.
    engine::Object* container = group->GetObject();
    // The seven tile objects are the last children, so their run starts seven before the end.
    const size_t first = container->ChildCount() - 7;
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(container->Child(first + i), group->GetCardList()[i]->GetObject());
    // Queries still answer in the new list order.
    EXPECT_EQ(group->GetCard(FloatVec2(D("3"), D("1"))), back);
}

TEST_F(BoardTest, ReInitOnAnotherPlaceMovesTheTileInTheIndex)
{
    Build(Level({P(0, 0, 0), P(2, 0, 0), P(4, 0, 0)}, 1));
    Card* left = TileAt(P(0, 0, 0));
    Card* middle = TileAt(P(2, 0, 0));
    Card* right = TileAt(P(4, 0, 0));
    // As a row re-deal does: every tile takes a new place, one after the other, some onto cells still held.
    left->Init(0, 1, D("2"), D("0"), false);
    // By now `left` is on (2, 0) too, so only the entry of `middle` may leave that cell. Clearing
    // the whole cell would lose `left` and break the lookups below.
    middle->Init(0, 1, D("4"), D("0"), false);
    right->Init(0, 1, D("6"), D("0"), false);
    EXPECT_EQ(TileAt(P(0, 0, 0)), nullptr);
    EXPECT_EQ(TileAt(P(2, 0, 0)), left);
    EXPECT_EQ(TileAt(P(4, 0, 0)), middle);
    EXPECT_EQ(TileAt(P(6, 0, 0)), right);
    // At x 2 this tile has a neighbour only on its right, while the one at x 4 stands between 2
    // and 6.
    EXPECT_FALSE(m_Board->CheckCovered(left));
    EXPECT_TRUE(m_Board->CheckCovered(middle));
}

} // namespace
