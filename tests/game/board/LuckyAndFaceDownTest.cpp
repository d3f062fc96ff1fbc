/*
 * Checks which tiles of a deal become lucky and which are laid face down. The early tests call
 * static functions on plain lists of faces or positions, with the random generator seeded so that
 * a result can be repeated; the last two load a real layout into a board. Face-down tiles come
 * from the uncovered positions when there are more of them than wanted, and otherwise from the
 * layers below the top. Expected lists are compared in order, so the order of picking is part of
 * the rule.
 */
#include "tests/game/board/BoardFixture.h"

#include "tests/support/DealLayouts.h"
#include "game/board/CardGroup.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

namespace {

using namespace boardtest;
using game::CardController;
using game::CardGroup;
using game::GameMode;
using Positions = std::vector<LayoutPosition>;

// Faces 1 to count without a repeat, so no draw can be dropped for hitting a face already taken.
std::vector<int> Distinct(int count)
{
    std::vector<int> faces(count);
    std::iota(faces.begin(), faces.end(), 1);
    return faces;
}

// Random draws a call made, read from where the generator stands afterwards.
template <class F>
int DrawsOf(uint64_t seed, F&& call)
{
    // Works by replay: if the call used three values, the next one is the fourth of the sequence,
    // and counting from the same seed finds it again after skipping three. It counts raw generator
    // values, and gives -1 when no match turns up within 100.
    engine::Random::Seed(seed);
    call();
    const uint32_t after = engine::Random::NextUInt();
    engine::Random::Seed(seed);
    for (int draws = 0; draws < 100; ++draws) {
        if (engine::Random::NextUInt() == after)
            return draws;
    }
    return -1;
}

TEST(LuckyTiles, ComeFromTheLastThirtyPercentInSinglePrecision)
{
    // 0.7 x 10 in single precision is exactly 7: the draw never reaches index 6.
    std::set<int> drawn;
    // Two hundred seeds are plenty to hit all three allowed indices, so the set can be compared
    // exactly and shows both ends of the range.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        const std::vector<int> lucky = CardGroup::DrawLuckyIndices(Distinct(10), 1);
        ASSERT_EQ(lucky.size(), 1u);
        drawn.insert(lucky[0]);
    }
    EXPECT_EQ(drawn, std::set<int>({7, 8, 9}));

    // At 90 the bound tells single from double precision: 0.7f x 90 rounds up to 63, 0.7 x 90 is 62.99...
    std::set<int> fromNinety;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        engine::Random::Seed(seed);
        const std::vector<int> lucky = CardGroup::DrawLuckyIndices(Distinct(90), 1);
        ASSERT_EQ(lucky.size(), 1u);
        fromNinety.insert(lucky[0]);
    }
    EXPECT_EQ(*fromNinety.begin(), 63) << "index 62 is below the single-precision bound";
    EXPECT_EQ(*fromNinety.rbegin(), 89);

    // The bound falls as tiles are taken: the first draw starts at 0.7 x 20 = 14, the third at 0.7
    // x 18 = 12.6, cut to 12. Hence 12 is the lowest index any of the three may have.
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random::Seed(seed);
        const std::vector<int> lucky = CardGroup::DrawLuckyIndices(Distinct(20), 3);
        ASSERT_EQ(lucky.size(), 3u);
        EXPECT_EQ(std::set<int>(lucky.begin(), lucky.end()).size(), 3u);
        EXPECT_GE(*std::min_element(lucky.begin(), lucky.end()), 12); // floor(0.7 x 18)
    }
}

TEST(LuckyTiles, DrawOnASeenFaceIsDroppedWithoutRetry)
{
    // Face 8 fills indices 7 to 9, just the range of the first draw from ten tiles, so 8 is taken
    // first and later draws can meet it again.
    const std::vector<int> faces = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
    bool dropped = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        const std::vector<int> lucky = CardGroup::DrawLuckyIndices(faces, 3);
        std::set<int> luckyFaces;
        for (const int i : lucky)
            luckyFaces.insert(faces[i]);
        EXPECT_EQ(luckyFaces.size(), lucky.size());
        // Remembers that at least one seed lost a draw; without this the test could pass with no
        // repeated face ever drawn.
        dropped |= lucky.size() < 3;
        // Still three draws when a tile was dropped, which shows that no replacement is drawn. A
        // retry would also shift all later random results for the same seed.
        EXPECT_EQ(DrawsOf(seed, [&] { CardGroup::DrawLuckyIndices(faces, 3); }), 3);
    }
    EXPECT_TRUE(dropped);

    engine::Random::Seed(5);
    // With one face on all ten tiles the first draw is kept and the other two are dropped.
    EXPECT_EQ(CardGroup::DrawLuckyIndices(std::vector<int>(10, 4), 3).size(), 1u);
}

TEST(FaceDown, TopPositionsHaveNothingAboveWithinOnePointOne)
{
    // The reach is tested per axis: (8.9, 1.05) covers (8, 0) although the straight distance is
    // about 1.38. Fractions are given as text to stay exact; in binary floating point 5.1 - 4
    // falls just below 1.1 and would wrongly count as covered.
    const Positions cards = {P(0, 0, 0), P(2, 0, 0), P(4, 0, 0), P(1, 0, 1), P("5.1", "0", 1), P("-1", "0", 2),
        P("8", "0", 0), P("8.9", "1.05", 1)};
    // (0,0,0) lies under (1,0,1) and (-1,0,2); (2,0,0) under (1,0,1); (4,0,0) is 1.1 from (5.1,0,1): not under it;
    // (1,0,1) is 2 from (-1,0,2); (8,0,0) lies under (8.9,1.05,1).
    EXPECT_EQ(CardController::GetTopCardList(cards),
        Positions({P(4, 0, 0), P(1, 0, 1), P("5.1", "0", 1), P("-1", "0", 2), P("8.9", "1.05", 1)}));
}

// x in -5..5 (odd), y in -2..4 (even), row by row: mirrored about the vertical axis only.
Positions VerticalMirror()
{
    Positions cards;
    // Six columns by four rows. Turning x into -x maps the board onto itself, while turning y = 4
    // into -4 finds no tile, so just one axis qualifies.
    for (int y = -2; y <= 4; y += 2)
        for (int x = -5; x <= 5; x += 2)
            cards.push_back(P(x, y, 0));
    return cards;
}

struct MirrorCase {
    const char* name;
    Positions top;
    // The number wanted, which a mirrored pick may exceed by one: a tile and its mirror are added
    // together.
    int count;
    int levelId;
    Positions expected;
};

// In the third case two picks lie on the axis and count once, giving six; the next pair makes
// eight where seven were wanted. In the last case |x| + |y| is 5 for both (4,1) and (-2,3), so the
// one listed first wins.
const MirrorCase kMirrorCases[] = {
    {"least x, greatest x, least y, centre, greatest y, each with its mirror", VerticalMirror(), 10, 3,
        {P(-5, -2, 0), P(5, -2, 0), P(5, 4, 0), P(-5, 4, 0), P(-3, -2, 0), P(3, -2, 0), P(-1, 0, 0), P(1, 0, 0),
            P(3, 4, 0), P(-3, 4, 0)}},
    {"level 4 starts and ends with the centre", VerticalMirror(), 10, 4,
        {P(-1, 0, 0), P(1, 0, 0), P(5, 4, 0), P(-5, 4, 0), P(-5, -2, 0), P(5, -2, 0), P(-1, -2, 0), P(1, -2, 0),
            P(-3, 0, 0), P(3, 0, 0)}},
    {"picks on the axis add one position",
        {P(-2, 1, 0), P(0, 1, 0), P(2, 1, 0), P(-2, 3, 0), P(0, 3, 0), P(2, 3, 0), P(-2, 5, 0), P(0, 5, 0),
            P(2, 5, 0), P(-2, 7, 0), P(0, 7, 0), P(2, 7, 0)},
        7, 3, {P(-2, 1, 0), P(2, 1, 0), P(2, 7, 0), P(-2, 7, 0), P(0, 1, 0), P(0, 3, 0), P(-2, 3, 0), P(2, 3, 0)}},
    {"mirrored about the horizontal axis",
        {P(1, -2, 0), P(3, -2, 0), P(5, -2, 0), P(1, 0, 0), P(3, 0, 0), P(5, 0, 0), P(1, 2, 0), P(3, 2, 0),
            P(5, 2, 0)},
        4, 4, {P(1, -2, 0), P(1, 2, 0), P(5, 2, 0), P(5, -2, 0)}},
    {"no mirror: nearest the centre, first on ties", {P(0, 0, 0), P(4, 1, 0), P(-2, 3, 0), P(6, 6, 0), P(1, 1, 0)}, 3,
        3, {P(0, 0, 0), P(1, 1, 0), P(4, 1, 0)}},
};

TEST(FaceDown, TopPositionsArePickedSymmetricallyOrFromTheCentre)
{
    for (const MirrorCase& c : kMirrorCases) {
        SCOPED_TRACE(c.name);
        // One layer: every position is a top position.
        EXPECT_EQ(CardController::GetAllTurnOverCard(c.top, c.count, c.levelId, 1), c.expected);
    }
}

TEST(FaceDown, NotMoreTopPositionsThanWantedDrawsByLayerBelowTheTop)
{
    // Two free positions are fewer than the ten wanted, so the symmetric pick is not used and the
    // layers below are drawn from instead.
    const game::GameLevel pyramid = dealbench::Pyramid(4, 3, 1, 3); // 12 + 6 + 2, only the two on top are free
    ASSERT_EQ(CardController::GetTopCardList(pyramid.cardList).size(), 2u);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        const Positions picked = CardController::GetAllTurnOverCard(pyramid.cardList, 10, 3, 3);
        ASSERT_EQ(picked.size(), 10u);
        // The layer next to the top is used up first: all 6 of layer 1, then 4 of the 12 in layer
        // 0. Which of the 12 are taken depends on the seed, so the check looks at layers and not
        // at positions.
        for (size_t i = 0; i < picked.size(); ++i)
            EXPECT_EQ(game::LayerOf(picked[i]), i < 6 ? 1 : 0) << Text(picked[i]);
        EXPECT_EQ(std::set<LayoutPosition>(picked.begin(), picked.end()).size(), 10u);
    }
    // A board of one layer has no layer below its top.
    EXPECT_TRUE(CardController::GetAllTurnOverCard({P(0, 0, 0), P(4, 0, 0)}, 10, 3, 1).empty());
}

TEST(FaceDown, ExtremeValuesOfACorruptSavedBoardPickSafely)
{
    // Coordinates beyond 64-bit integers still compare exactly; only the nearby upper tile covers.
    const Positions far = {P("1e20", "0", 0), P("100000000000000000000.5", "0.5", 1), P("-1e20", "0", 0),
        P("-1e20", "-5", 1), P(0, 0, 0)};
    // Just the first is covered, being half a unit from the tile above it on both axes. The third
    // has a higher tile at the same x but 5 away in y, so it stays free.
    EXPECT_EQ(CardController::GetTopCardList(far), Positions({far[1], far[2], far[3], far[4]}));
    // A layer count at the edge of the integer range leaves no layer below the top.
    EXPECT_TRUE(CardController::GetTurnOverListByGroup({P(0, 0, 0), P(2, 0, 1)}, 5, std::numeric_limits<int>::min())
                    .empty());
    // Both positions lie below so high a top and both are returned, fewer than the five asked for.
    // At the other end, taking one from the smallest int would overflow, so that edge needs its
    // own check.
    EXPECT_EQ(CardController::GetTurnOverListByGroup({P(0, 0, 0), P(2, 0, 1)}, 5, std::numeric_limits<int>::max())
                  .size(),
        2u);
}

using FaceDownBoard = BoardFixture;

TEST_F(FaceDownBoard, FaceDownTilesShowTheirBacksOnceTheGuideHasBeenSeen)
{
    bool guideSeen = false;
    // The hooks must be set before OnLoad, which asks them while dealing. The guide hook captures
    // its flag by reference, so changing the variable is enough for the second load.
    m_Board->GetHooks().GetTurnOverNum = [](int, GameMode) { return 10; };
    m_Board->GetHooks().TurnOverGuide = [&] { return guideSeen; };
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen);
        guideSeen = seen;
        ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), GameMode::Daily));
        int faceDown = 0;
        for (const auto& tile : m_Board->cardGroup->GetCardList()) {
            faceDown += tile->CanTurnOver;
            // Being chosen and lying face down are separate: the same kind of tiles are marked in
            // both rounds, but their backs show only once the guide has been seen.
            EXPECT_EQ(tile->isTurnOver, tile->CanTurnOver && seen);
        }
        // Eleven is allowed because a mirrored pair can overshoot the ten wanted by one.
        EXPECT_GE(faceDown, 10);
        EXPECT_LE(faceDown, 11);
    }
}

TEST_F(FaceDownBoard, LevelWithoutLuckyOrFaceDownCountsGetsNone)
{
    // The hooks keep their defaults here. The same layout had face-down tiles in the test above,
    // so the counts for the mode and level decide, not the layout.
    ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), GameMode::Relax)); // level 1: no lucky, no face-down
    for (const auto& tile : m_Board->cardGroup->GetCardList()) {
        EXPECT_FALSE(tile->IsFindCardProp);
        EXPECT_FALSE(tile->CanTurnOver);
    }
}

} // namespace
