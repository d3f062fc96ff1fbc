/*
 * Checks how faces are dealt onto a layout in matching pairs. Most tests seed engine::Random, draw
 * a queue of paired faces with ResolveLevel, then pass it with the positions, layer count and pass
 * size to GroupValues. The result is judged by clearing a real board in dealing order, by
 * comparing it with the literal rule in reference::GroupValues, or by the problem text of a failed
 * deal. The random generator is shared state, so the seeding and the order of draws are part of
 * what is checked. The later tests also cover the per-engine cache of learned layouts, which must
 * not change a deal's result.
 */
#include "tests/game/board/BoardFixture.h"

#include "tests/support/DealLayouts.h"
#include "tests/support/ReferenceDealer.h"
#include "engine/core/Log.h"
#include "game/board/CardDealer.h"
#include "game/board/CardDealerCache.h"

#include <algorithm>
#include <map>

namespace {

using namespace boardtest;
using game::Card;
using game::CardController;
using game::CardDealer;
using game::GameLevel;
using game::GameMode;

// Reduces a list to face and count, so two lists compare equal when they hold the same faces in
// whatever order.
std::map<int, int> Counts(const std::vector<int>& faces)
{
    std::map<int, int> counts;
    for (const int face : faces)
        ++counts[face];
    return counts;
}

// The classic turtle moved half a tile right, written with mixed scales ("0.50", "3.5", "2.0").
GameLevel ShiftedTurtle()
{
    GameLevel level = dealbench::ClassicTurtle();
    for (size_t i = 0; i < level.cardList.size(); ++i) {
        LayoutPosition& p = level.cardList[i];
        // Both literals add the same half. Only the written scale differs, so neighbouring list
        // entries carry equal fractions in different forms and a comparison by text would tell
        // them apart.
        p[0] = p[0] + (i % 3 == 0 ? D("0.50") : D("0.5"));
        // Adding zero leaves y's value alone and is there for the scale of the written number.
        if (i % 4 == 0)
            p[1] = p[1] + D("0.0");
    }
    return level;
}

// The classic turtle a million half-tiles away, at seven places: beyond the integer lattice of the dealer.
GameLevel FarTurtle()
{
    GameLevel level = dealbench::ClassicTurtle();
    for (LayoutPosition& p : level.cardList) {
        p[0] = p[0] + D("1000000.0000000");
        // The y offset needs the seventh decimal place, while x grows by a million, so the two
        // axes strain precision and range at once.
        p[1] = p[1] - D("0.0000005");
    }
    return level;
}

// Dealing B and D first leaves only C free above A: a restart, about one deal in three.
GameLevel RestartingLayout()
{
    return Level({P(0, 0, 0), P(2, 0, 0), P(0, 0, 1), P(6, 0, 0)}, 2);
}

// A layout together with the pass-size row it is dealt with. The name appears in the trace of a
// failing check.
struct NamedLayout {
    const char* name;
    GameLevel level;
    bool relaxRow;
};

// Shared by several tests. Those that run the slow literal rule skip entries with more than 200
// positions, so a new large layout is covered only by the clearing test.
std::vector<NamedLayout> DealLayouts()
{
    return {
        {"classic turtle", dealbench::ClassicTurtle(), true},
        {"turtle, half-unit and mixed scales", ShiftedTurtle(), false},
        {"half-offset pyramid", dealbench::Pyramid(7, 4, 1, 3), true},
        {"turtle far out at seven places", FarTurtle(), true},
        {"stepped pyramid", dealbench::Pyramid(8, 6, 2, 3), false},
        {"restarting four", RestartingLayout(), true},
        {"benchmark 520", dealbench::Layout520(), false},
        {"benchmark 1300", dealbench::Layout1300(), true},
        {"row of ten", Level({P(0, 0, 0), P(2, 0, 0), P(4, 0, 0), P(6, 0, 0), P(8, 0, 0), P(10, 0, 0), P(12, 0, 0),
                                 P(14, 0, 0), P(16, 0, 0), P(18, 0, 0)},
                           1),
            true},
    };
}

// One row of the queue test: the number of positions asked for, the queue length expected, and how
// much of its front must be free of repeated pairs.
struct QueueCase {
    int size;
    size_t length;
    size_t distinctPart; // leading entries that are distinct faces, each twice
};

// For 60 the distinct part is two thirds, 40 entries or 20 faces. For 144 two thirds would be 96,
// but there are only 38 faces, so it stops at 76. An odd size of 19 gives 20 entries, one more
// than asked for.
const QueueCase kQueueCases[] = {
    {2, 2, 2},
    {12, 12, 12},
    {60, 60, 40},
    {116, 116, 76},
    {144, 144, 76},
    {19, 20, 20}, // below 20 the target is the size itself, rounded up to whole pairs
};

TEST(FaceQueue, DistinctPairsUpToTwoThirdsThenRandomPairs)
{
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.size);
        engine::Random::Seed(static_cast<uint64_t>(c.size));
        const std::vector<int> queue = CardController::ResolveLevel(c.size);
        // Must be fatal: the loop below reads entries i and i + 1, which stays in range only while
        // the length is even, as it is in each row of the table.
        ASSERT_EQ(queue.size(), c.length);
        for (size_t i = 0; i < queue.size(); i += 2) {
            // Twins sit next to each other in the queue, before the deal spreads them over the
            // layout.
            EXPECT_EQ(queue[i], queue[i + 1]);
            EXPECT_GE(queue[i], 1);
            EXPECT_LE(queue[i], 38);
        }
        const std::vector<int> distinct(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(c.distinctPart));
        // A count of 4 would mean that a face was drawn for two pairs inside the distinct part.
        // Behind that part repeats are allowed, so nothing is checked there.
        for (const auto& [face, count] : Counts(distinct))
            EXPECT_EQ(count, 2) << "face " << face;
    }
}

struct PassCase {
    int n;
    bool relaxRow;
    int pairs;
};

// The rows sit on both sides of each step. With relaxRow the size goes 1, 3, 4, 5 with steps at
// 20, 40 and 80; without it 1, 2, 3 with steps at 20 and 100. Moving a threshold by one breaks a
// row here.
const PassCase kPassCases[] = {
    {19, true, 1}, {20, true, 3}, {39, true, 3}, {40, true, 4}, {79, true, 4}, {80, true, 5}, {144, true, 5},
    {19, false, 1}, {20, false, 2}, {99, false, 2}, {100, false, 3}, {1300, false, 3},
};

TEST(PassSize, ByModeRowAndFaceCount)
{
    for (const PassCase& c : kPassCases) {
        SCOPED_TRACE(testing::Message() << c.n << (c.relaxRow ? " relax" : " combo"));
        EXPECT_EQ(CardController::PassSize(c.n, c.relaxRow), c.pairs);
    }
}

struct PairsCase {
    int freeCount, left, passSize, pairs;
};

// Each row fits one rule: the smaller of the pass size and half the free count rounded down,
// except that when everything left is free, all of it is dealt. So 5 free of 20 with pass size 3
// gives 2, while 10 free of 10 with pass size 1 gives 5.
const PairsCase kPairsCases[] = {
    {7, 20, 3, 3}, // more free than needed: the pass size
    {5, 20, 3, 2}, // the pass size is not below half the free count
    {6, 6, 5, 3},  // everything left is free: all of it
    {10, 10, 1, 5},
    {9, 30, 4, 4},
    {1, 2, 1, 0}, // one free position deals nothing; the pass then restarts the deal
};

TEST(PassSize, PairsPerPass)
{
    for (const PairsCase& c : kPairsCases) {
        SCOPED_TRACE(testing::Message() << c.freeCount << " free, " << c.left << " left, c " << c.passSize);
        EXPECT_EQ(CardDealer::PairsInPass(c.freeCount, c.left, c.passSize), c.pairs);
    }
}

using DealTest = BoardFixture;

TEST_F(DealTest, PassSizeFollowsTheStoredModeAndTheDailyPuzzle)
{
    struct Case {
        GameMode stored;
        bool daily;
        int pairs;
    };
    // At 144 faces the two rows of the size table differ, 5 against 3, so the result shows which
    // row was used. The last case stores Combo yet expects 5: a daily puzzle takes the Relax row
    // whatever mode is stored.
    const Case cases[] = {{GameMode::Relax, false, 5}, {GameMode::Combo, false, 3}, {GameMode::Hero, false, 3},
        {GameMode::Combo, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.stored) + (c.daily ? " daily" : ""));
        m_Board->GetHooks().CurrentGameMode = [&] { return c.stored; };
        m_Board->GetHooks().IsDailyLevel = [&] { return c.daily; };
        EXPECT_EQ(m_Board->PassSize(144), c.pairs);
    }
}

TEST_F(DealTest, TwoSideBySideTilesGetOnePair)
{
    // No seed is needed: both positions are free and the faces are equal, so every possible draw
    // gives the same answer.
    const std::optional<std::vector<int>> faces =
        CardController::GroupValues({9, 9}, {P(0, 0, 0), P(2, 0, 0)}, 1, 1);
    ASSERT_TRUE(faces);
    EXPECT_EQ(*faces, std::vector<int>({9, 9}));
}

TEST_F(DealTest, TwinComesFromTheNearPositionsOnlyWhenTwoAreNear)
{
    // Two tiles near each other, two far away: a lone near candidate sends the twin draw to all free positions.
    const std::vector<LayoutPosition> pairsApart = {P(0, 0, 0), P(2, 0, 0), P(40, 0, 0), P(42, 0, 0)};
    // Three near each other on each side: the first twin is always one of the near ones.
    const std::vector<LayoutPosition> triples = {
        P(0, 0, 0), P(0, 4, 0), P(0, 8, 0), P(40, 0, 0), P(40, 4, 0), P(40, 8, 0)};
    // Splits both layouts between their two clusters, whose x values are at most 2 on one side and
    // at least 40 on the other.
    auto side = [](const LayoutPosition& p) { return p[0] < engine::Decimal(20); };
    int crossed = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        std::vector<CardDealer::Pair> pairs;
        ASSERT_TRUE(CardController::GroupValues({1, 1, 2, 2}, pairsApart, 1, 1, &pairs));
        // Only the first pair is looked at, because later pairs depend on what it left over. From
        // any first position, one of the three others is near and two are across.
        crossed += side(pairsApart[pairs[0].A]) != side(pairsApart[pairs[0].B]);

        ASSERT_TRUE(CardController::GroupValues({1, 1, 2, 2, 3, 3}, triples, 1, 1, &pairs));
        // Here the first position has two near candidates, which is enough to keep the twin on its
        // side for each seed.
        EXPECT_EQ(side(triples[pairs[0].A]), side(triples[pairs[0].B])) << "seed " << seed;
    }
    // Zero crossings would mean that the lone near candidate was taken every time, and 40 that it
    // was shut out. Drawing from all free positions must give some of each.
    EXPECT_GT(crossed, 0);
    EXPECT_LT(crossed, 40);
}

// The order of the dealt pairs is itself a solution: the first pair dealt is free on the full
// board, and each later pair is free once those before it are gone. Replaying that order on a real
// board checks the dealer's idea of a free position against the board's own.
TEST_F(DealTest, EveryDealClearsByRemovingPairsInDealingOrder)
{
    for (const NamedLayout& layout : DealLayouts()) {
        const GameLevel& level = layout.level;
        const int n = static_cast<int>(level.cardList.size());
        // Comparing every remaining tile after every pair grows with the square of the tile count,
        // so it is kept to layouts the size of the turtle and below.
        const bool checkAll = n <= 160;
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << layout.name << ", seed " << seed);
            engine::Random::Seed(seed);
            const std::vector<int> queue = CardController::ResolveLevel(n);
            std::vector<CardDealer::Pair> pairs;
            const std::optional<std::vector<int>> faces = CardController::GroupValues(
                queue, level.cardList, level.groupCount, CardController::PassSize(n, layout.relaxRow), &pairs);
            ASSERT_TRUE(faces);
            // A deal only rearranges the queue. No face may be added, lost or swapped for another.
            EXPECT_EQ(Counts(*faces), Counts(queue));
            // Together with the clear check at the end, this makes sure the pairs account for the
            // whole layout. Fatal, since the replay means nothing with pairs missing.
            ASSERT_EQ(pairs.size(), static_cast<size_t>(n / 2));

            game::CardGroup* group = Build(level, *faces);
            ASSERT_NE(group, nullptr);
            for (const CardDealer::Pair& pair : pairs) {
                Card* a = TileAt(level.cardList[pair.A]);
                Card* b = TileAt(level.cardList[pair.B]);
                // A position without a tile, for instance one named by two pairs, stops the test
                // here before the null pointer is used.
                ASSERT_TRUE(a && b);
                ASSERT_EQ(a->Value, b->Value);
                // Both tiles are checked before either is removed. A tile that becomes free only
                // when its own twin leaves could not be played as a pair, and checking after the
                // first removal would hide that.
                ASSERT_FALSE(m_Board->CheckCovered(a)) << Text(a->GetPosition());
                ASSERT_FALSE(m_Board->CheckCovered(b)) << Text(b->GetPosition());
                // The cached state kept by the neighbour refresh agrees.
                ASSERT_FALSE(a->IsCover);
                ASSERT_FALSE(b->IsCover);
                Remove(a);
                Remove(b);
                if (checkAll) {
                    // Catches a cached cover flag left stale on tiles that the next pairs do not
                    // touch.
                    for (const auto& ref : group->GetCardList()) {
                        ASSERT_EQ(ref->IsCover, m_Board->CheckCovered(ref.Get())) << Text(ref->GetPosition());
                    }
                }
            }
            EXPECT_TRUE(group->isClear());
        }
    }
}

// Equal faces alone would not show that the two versions use the generator alike. Each run
// therefore draws one more number afterwards; the same number from both means that the same amount
// of randomness was consumed, and that whatever draws next is unaffected.
TEST_F(DealTest, FacesMatchTheLiteralRuleDrawForDraw)
{
    for (const NamedLayout& layout : DealLayouts()) {
        const GameLevel& level = layout.level;
        const int n = static_cast<int>(level.cardList.size());
        if (n > 200)
            continue; // the literal rule is too slow for these; the benchmark compares them
        // Both pass sizes are tried on each layout, so the row stored with the layout plays no
        // part here.
        for (const bool relaxRow : {true, false}) {
            for (uint64_t seed = 1; seed <= 4; ++seed) {
                SCOPED_TRACE(testing::Message() << layout.name << (relaxRow ? " relax" : " combo") << ", seed " << seed);
                const int c = CardController::PassSize(n, relaxRow);
                engine::Random::Seed(seed);
                const auto literal =
                    reference::GroupValues(CardController::ResolveLevel(n), level.cardList, level.groupCount, c);
                const uint32_t afterLiteral = engine::Random::NextUInt();
                // The literal run has moved the generator on, so it must be seeded again before
                // the queue is drawn, since ResolveLevel draws from it too.
                engine::Random::Seed(seed);
                const auto fast = CardController::GroupValues(
                    CardController::ResolveLevel(n), level.cardList, level.groupCount, c);
                const uint32_t afterFast = engine::Random::NextUInt();
                ASSERT_TRUE(literal && fast);
                EXPECT_EQ(*fast, *literal);
                EXPECT_EQ(afterFast, afterLiteral);
            }
        }
    }
}

TEST_F(DealTest, PassEndingWithOneFreePositionRestartsTheDeal)
{
    const GameLevel level = RestartingLayout();
    // One dealer serves all the seeds, which also shows that a deal leaves nothing behind that
    // spoils the next.
    CardDealer dealer(level.cardList, level.groupCount);
    int restarted = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        ASSERT_TRUE(dealer.Deal({4, 4, 7, 7}, 1)) << "seed " << seed;
        // Counts the deals that restarted, not the restarts.
        restarted += dealer.Restarts() > 0;
    }
    // At first B, C and D are free. Dealing B and D leaves C alone, so the pass has zero pairs and
    // the deal starts over. Dealing C with B or D uncovers A, and the last two are then both free.
    // The seeds must meet both outcomes.
    EXPECT_GT(restarted, 0);
    EXPECT_LT(restarted, 60);
}

// Each case must end with no faces and an exact problem text, so the wording and the index in it
// are part of the contract.
TEST_F(DealTest, DealingEndsOnLayoutsThatCannotBeDealt)
{
    struct Case {
        const char* name;
        std::vector<LayoutPosition> cards;
        std::vector<int> faces;
        const char* problem;
    };
    // In the first case only the upper tile is ever free, so each attempt deals zero pairs until
    // the restart limit ends it. The odd-count case also has a lone face 5, yet the count is what
    // gets reported. Cells are compared by value: "2.0" and 2 are one cell, as are "0.0000001" and
    // "0.00000010".
    const Case cases[] = {
        {"one position free in every deal", {P(0, 0, 0), P(0, 0, 1)}, {3, 3}, "no deal within 100 restarts"},
        {"odd count", {P(0, 0, 0), P(2, 0, 0), P(4, 0, 0)}, {3, 3, 5}, "3 positions, an odd count"},
        {"two positions on one cell", {P(0, 0, 0), P("2.0", "0", 0), P(2, 0, 0), P(6, 0, 0)}, {3, 3, 5, 5},
            "position 2 is on the cell of an earlier one"},
        {"two positions on one cell at eight places", {P("0.0000001", "0", 0), P("0.00000010", "0", 0)}, {3, 3},
            "position 1 is on the cell of an earlier one"},
        {"a face without a partner", {P(0, 0, 0), P(2, 0, 0)}, {3, 5}, "face 3 occurs 1 times"},
        {"fewer faces than positions", {P(0, 0, 0), P(2, 0, 0)}, {3}, "1 faces for 2 positions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        // The pairs output is optional, and null is passed for it here.
        EXPECT_FALSE(CardController::GroupValues(c.faces, c.cards, 2, 1, nullptr, &problem));
        EXPECT_EQ(problem, c.problem);
    }
}

TEST_F(DealTest, LevelThatCannotBeDealtIsNotStartedAndLeavesNothingToSave)
{
    // One level is refused for its count and the other only after the restarts run out, so both
    // ways of failing pass through OnLoad. The 7 is the level number that the log line must show.
    const std::vector<std::pair<const char*, GameLevel>> cases = {
        {"odd count", Level({P(0, 0, 0), P(2, 0, 0), P(4, 0, 0)}, 1, 7)},
        {"stacked pair", Level({P(0, 0, 0), P(0, 0, 1)}, 2, 7)},
    };
    for (const auto& [name, level] : cases) {
        SCOPED_TRACE(name);
        // A good level is loaded first, so the failed load has to clear a board that is really
        // there. On an empty board the null checks below would prove nothing.
        ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), GameMode::Relax));
        engine::LogCapture log;
        EXPECT_FALSE(m_Board->OnLoad(level, GameMode::Relax));
        EXPECT_TRUE(log.Contains("Level 7 (Relax) not started: its layout cannot be dealt"));
        EXPECT_FALSE(m_Board->cardGroup);
        EXPECT_FALSE(m_Board->CurGameLevel);
        game::LevelHistoryData saved;
        // A marker value: saving with no level must leave the record as it was handed over, not
        // write a blank state into it.
        saved.time = 1234;
        m_Board->OnSaveLevelHistory(saved);
        EXPECT_FALSE(saved.gameLevel);
        EXPECT_FALSE(saved.valueList);
        EXPECT_EQ(saved.time, 1234);
    }
}

// Repeats by hand the draws that OnLoad makes, from the same seed and in the same order. If
// loading drew the lucky tiles before the face-down ones, or made one extra draw, seeded levels
// would come out differently and this test would fail.
TEST_F(DealTest, LoadDrawsFacesThenFaceDownThenLuckyTiles)
{
    // Fixed counts, matching the 3 and 10 passed to the manual draws below.
    m_Board->GetHooks().GetSpecialNum = [](int, GameMode) { return 3; };
    m_Board->GetHooks().GetTurnOverNum = [](int, GameMode) { return 10; };
    const GameLevel level = dealbench::ClassicTurtle();
    const int n = static_cast<int>(level.cardList.size());
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        ASSERT_TRUE(m_Board->OnLoad(level, GameMode::Relax));
        // Taken straight after loading, to be compared with the generator after the manual draws.
        const uint32_t after = engine::Random::NextUInt();

        engine::Random::Seed(seed);
        // The row argument is true because the level was loaded in Relax mode.
        const auto faces = CardController::GroupValues(
            CardController::ResolveLevel(n), level.cardList, level.groupCount, CardController::PassSize(n, true));
        ASSERT_TRUE(faces);
        const auto faceDown = CardController::GetAllTurnOverCard(level.cardList, 10, level.id, level.groupCount);
        const auto lucky = game::CardGroup::DrawLuckyIndices(*faces, 3);
        EXPECT_EQ(engine::Random::NextUInt(), after);

        const auto& tiles = m_Board->cardGroup->GetCardList();
        ASSERT_EQ(tiles.size(), level.cardList.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->Value, (*faces)[i]);
            EXPECT_EQ(tiles[i]->GetPosition(), level.cardList[i]);
            EXPECT_EQ(tiles[i]->State, game::CardState::Born);
            // The lucky tiles are drawn as list indices and the face-down ones as positions, which
            // is why the two lookups differ.
            EXPECT_EQ(tiles[i]->IsFindCardProp, std::count(lucky.begin(), lucky.end(), static_cast<int>(i)) > 0);
            EXPECT_EQ(tiles[i]->CanTurnOver,
                std::count(faceDown.begin(), faceDown.end(), level.cardList[i]) > 0);
            EXPECT_FALSE(tiles[i]->isTurnOver); // the face-down guide has not been seen
        }
    }
}

TEST_F(DealTest, ReDealThatCannotKeepItsPositionsFallsBackToARow)
{
    // Two layers on a single ground cell: only the upper position is free, so no deal can keep
    // these positions.
    Build(Level({P(3, 1, 0), P(3, 1, 1)}, 2), {6, 6});
    std::vector<LayoutPosition> positions = {P(3, 1, 0), P(3, 1, 1)};
    EXPECT_FALSE(m_Board->CanShuffle(positions));
    bool row = false;
    engine::LogCapture log;
    EXPECT_EQ(m_Board->RedealValues({6, 6}, positions, row), std::vector<int>({6, 6}));
    EXPECT_TRUE(row);
    // The list is rewritten in place. The row starts at the first position and steps 2 to the
    // right, so the second tile moves from (3, 1) on layer 1 to (5, 1) on layer 0.
    EXPECT_EQ(positions, std::vector<LayoutPosition>({P(3, 1, 0), P(5, 1, 0)}));
    EXPECT_TRUE(log.Contains("Re-deal laid out in a row: no deal within 100 restarts"));

    const GameLevel turtle = dealbench::ClassicTurtle();
    Build(turtle, CardController::ResolveLevel(144));
    positions = turtle.cardList;
    EXPECT_TRUE(m_Board->CanShuffle(positions));
    // The flag is still true from the fallback above, so this also checks that a deal which keeps
    // its positions sets it back to false.
    const std::vector<int> faces = m_Board->RedealValues(CardController::ResolveLevel(144), positions, row);
    EXPECT_FALSE(row);
    EXPECT_EQ(positions, turtle.cardList);
    EXPECT_EQ(faces.size(), 144u);
}

TEST_F(DealTest, ShuffleKeepsPositionsOnlyWithEnoughGroundCells)
{
    EXPECT_FALSE(m_Board->CanShuffle({P(0, 0, 0), P(2, 0, 0)})); // no board
    const std::vector<LayoutPosition> tower = {P(0, 0, 0), P(0, 0, 1), P(0, 0, 2), P(2, 0, 0)};
    Build(Level(tower, 3));
    EXPECT_FALSE(m_Board->CanShuffle(tower)); // three layers on two ground cells
    // Only the first position's x and y count, along with the length of the list. Three entries
    // starting at (3, 1) give x of 3, 5 and 7 on layer 0, whatever the other entries say.
    EXPECT_EQ(CardController::RowLayout({P(3, 1, 2), P(0, 0, 0), P(5, 5, 1)}),
        std::vector<LayoutPosition>({P(3, 1, 0), P(5, 1, 0), P(7, 1, 0)}));
}


// The positions of `level` at the layout indices `order`, in that order.
std::vector<LayoutPosition> Pick(const GameLevel& level, const std::vector<int>& order)
{
    std::vector<LayoutPosition> picked;
    // An index may occur more than once in the order, which a later test uses to list a position
    // twice.
    for (const int i : order)
        picked.push_back(level.cardList[i]);
    return picked;
}

// The faces of a deal of `positions` through the game's call and through the literal rule, from the same seed, with
// the generator's state after each.
struct Both {
    std::optional<std::vector<int>> game, literal;
    uint32_t gameAfter = 0, literalAfter = 0;
};

Both DealBoth(const std::vector<int>& faces, const std::vector<LayoutPosition>& positions, int groupCount,
    int passSize, uint64_t seed)
{
    Both both;
    engine::Random::Seed(seed);
    both.literal = reference::GroupValues(faces, positions, groupCount, passSize);
    both.literalAfter = engine::Random::NextUInt();
    // Seeding again puts both versions at the same starting point. Without it the second deal
    // would go on from the first one's draws.
    engine::Random::Seed(seed);
    both.game = CardController::GroupValues(faces, positions, groupCount, passSize);
    both.gameAfter = engine::Random::NextUInt();
    return both;
}

void ExpectSameDeal(const Both& both)
{
    // Two failed deals do not count as a match. A fatal check in a helper leaves only the helper,
    // so the calling test carries on with its next deal.
    ASSERT_TRUE(both.literal && both.game);
    EXPECT_EQ(*both.game, *both.literal);
    EXPECT_EQ(both.gameAfter, both.literalAfter);
}

game::CardDealerCache& Cache()
{
    return engine::Engine::Current()->Subsystem<game::CardDealerCache>();
}

TEST_F(DealTest, ReusedLayoutDealsMatchTheLiteralRuleDrawForDraw)
{
    for (const NamedLayout& layout : DealLayouts()) {
        const GameLevel& level = layout.level;
        const int n = static_cast<int>(level.cardList.size());
        if (n > 200)
            continue;
        SCOPED_TRACE(layout.name);
        Cache().Clear();
        // Read after clearing and compared as a difference later, so the result does not depend on
        // what the counter held before.
        const int learned = Cache().Learned();
        const int c = CardController::PassSize(n, layout.relaxRow);
        engine::Random::Seed(3);
        // Drawn once, so the start and the retry place the same faces and differ only in the seed
        // of the deal.
        const std::vector<int> queue = CardController::ResolveLevel(n);
        // A level start, then a retry of the same level.
        for (const uint64_t seed : {11u, 12u})
            ExpectSameDeal(DealBoth(queue, level.cardList, level.groupCount, c, seed));

        // Shuffles of what is left after the last pairs of a deal are matched, in list order and in an order
        // scrambled as an undo's re-sort leaves it; each with the faces of the tiles left.
        std::vector<CardDealer::Pair> pairs;
        const auto dealt = CardController::GroupValues(queue, level.cardList, level.groupCount, c, &pairs);
        ASSERT_TRUE(dealt);
        // For 144 positions this takes away 1, 24 and 36 pairs. Taking them from the end of the
        // dealing order leaves tiles that can still be cleared in the order they were dealt. On
        // the smallest layout a third rounds down to zero, which covers the complete list as well.
        for (const size_t gone : {size_t{1}, pairs.size() / 3, pairs.size() / 2}) {
            std::vector<bool> removed(n);
            for (size_t i = 0; i < gone && i < pairs.size(); ++i) {
                removed[pairs[pairs.size() - 1 - i].A] = true;
                removed[pairs[pairs.size() - 1 - i].B] = true;
            }
            std::vector<int> order;
            for (int i = 0; i < n; ++i)
                if (!removed[i])
                    order.push_back(i);
            for (const bool scrambled : {false, true}) {
                SCOPED_TRACE(testing::Message() << gone << " pairs gone" << (scrambled ? ", scrambled" : ""));
                if (scrambled) {
                    // Six entries 0 1 2 3 4 5 become 2 1 0 3 4 5 and then 0 3 4 5 2 1: the same
                    // set, no longer in layout order.
                    std::reverse(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2));
                    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3),
                        order.end());
                }
                std::vector<int> faces;
                // Whole pairs were removed, so the faces of the tiles left still occur in even
                // numbers, as a deal requires.
                for (const int i : order)
                    faces.push_back((*dealt)[i]);
                const std::vector<LayoutPosition> live = Pick(level, order);
                ExpectSameDeal(DealBoth(faces, live, level.groupCount, c, 20 + gone));
                std::vector<CardDealer::Pair> subsetPairs;
                ASSERT_TRUE(CardController::GroupValues(faces, live, level.groupCount, c, &subsetPairs));
                // Pairs name places in the list dealt, not in the layout.
                for (const CardDealer::Pair& pair : subsetPairs) {
                    // With one pair gone from 144, the list has 142 places. An index of 142 or 143
                    // would be a layout index that was not translated back.
                    ASSERT_LT(pair.A, static_cast<int>(live.size()));
                    ASSERT_LT(pair.B, static_cast<int>(live.size()));
                }
            }
        }
        // Every deal above used the relation learned at the level start.
        EXPECT_EQ(Cache().Learned() - learned, 1);
    }
}

TEST_F(DealTest, DealsThatAreNotPartOfACachedLayoutLearnTheirOwn)
{
    const GameLevel turtle = dealbench::ClassicTurtle();
    const int n = static_cast<int>(turtle.cardList.size());
    engine::Random::Seed(5);
    const std::vector<int> queue = CardController::ResolveLevel(n);
    Cache().Clear();
    ExpectSameDeal(DealBoth(queue, turtle.cardList, turtle.groupCount, 5, 1));
    // Read after the turtle is learned, so only the cases below add to the difference.
    const int learned = Cache().Learned();

    struct Case {
        const char* name;
        std::vector<LayoutPosition> positions;
        int groupCount;
    };
    std::vector<LayoutPosition> moved = turtle.cardList;
    // A single position outside the cached layout is enough to make the whole list a different
    // one.
    moved[0][0] = moved[0][0] - D("40");
    std::vector<LayoutPosition> rewritten = turtle.cardList; // equal values, other scales
    for (LayoutPosition& p : rewritten)
        p[0] = p[0] + D("0.0");
    const Case cases[] = {
        {"one position moved", moved, turtle.groupCount},
        {"the same values written at another scale", rewritten, turtle.groupCount},
        {"fewer layers counted", turtle.cardList, 3},
        {"the shuffle's row", CardController::RowLayout(turtle.cardList), turtle.groupCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameDeal(DealBoth(queue, c.positions, c.groupCount, 5, 2));
    }
    // Each case is learned exactly once. A smaller difference would mean that a deal had borrowed
    // a relation that does not belong to it.
    EXPECT_EQ(Cache().Learned() - learned, static_cast<int>(std::size(cases)));
    EXPECT_LE(Cache().Size(), game::CardDealerCache::kCapacity);
    // The turtle has made way for newer layouts; it is learned again, and still deals as the rule does.
    ExpectSameDeal(DealBoth(queue, turtle.cardList, turtle.groupCount, 5, 3));
    // Relies on the cache being too small for the turtle and the four cases together. Raising
    // kCapacity far enough to hold all five would make this check fail.
    EXPECT_EQ(Cache().Learned() - learned, static_cast<int>(std::size(cases)) + 1);
}

TEST_F(DealTest, ReDealOfAListThatCannotBeDealtFailsAsAFreshDealerWould)
{
    const GameLevel turtle = dealbench::ClassicTurtle();
    Cache().Clear();
    // Makes the turtle the cached layout, so the lists below, picked from its positions, are parts
    // of a known layout.
    ASSERT_TRUE(CardController::GroupValues(CardController::ResolveLevel(144), turtle.cardList, 5, 5));
    struct Case {
        const char* name;
        std::vector<LayoutPosition> positions;
        std::vector<int> faces;
    };
    // The picks are indices into the turtle's list. The last case depends on 139 and 143 lying one
    // above the other, so reordering that list would break it.
    const Case cases[] = {
        {"a position listed twice", Pick(turtle, {0, 1, 2, 0}), {1, 1, 2, 2}},
        {"an odd count", Pick(turtle, {0, 1, 2}), {1, 1, 2}},
        {"a face without a partner", Pick(turtle, {0, 1, 2, 3}), {1, 1, 2, 3}},
        {"fewer faces than positions", Pick(turtle, {0, 1, 2, 3}), {1, 1}},
        {"one position free in every deal", Pick(turtle, {139, 143}), {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cached, fresh;
        EXPECT_FALSE(CardController::GroupValues(c.faces, c.positions, 5, 5, nullptr, &cached));
        // A dealer built from the list alone sets the expected message. Any index in it counts
        // places in the list passed in, so the cached route has to report those and not layout
        // indices.
        CardDealer dealer(c.positions, 5);
        EXPECT_FALSE(dealer.Deal(c.faces, 5, nullptr, &fresh));
        EXPECT_EQ(cached, fresh);
    }
}

TEST(DealerCache, BelongsToOneEngine)
{
    const GameLevel turtle = dealbench::ClassicTurtle();
    {
        engine::Engine first;
        ASSERT_TRUE(CardController::GroupValues(CardController::ResolveLevel(144), turtle.cardList, 5, 5));
        EXPECT_EQ(first.Subsystem<game::CardDealerCache>().Size(), 1u);
    }
    engine::Engine second;
    // The lookup gives null: what the first engine learned is not carried over to the next.
    EXPECT_EQ(second.FindSubsystem<game::CardDealerCache>(), nullptr);
}

} // namespace
