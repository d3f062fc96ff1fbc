/*
 * Drives a board with face-down tiles and checks two aids: the hand that points at a free
 * face-down tile, and the guide shown when such tiles first appear. Flags such as m_FaceDown and
 * m_GuideSeen are set before Play deals the level. After that, taps and stepped time move the
 * board on, and m_Hand holds the points the hand was sent to.
 */
#include "tests/game/board/BoardPlayFixture.h"

namespace {

using namespace boardtest;
using game::Card;

using FaceDownGuide = BoardPlayFixture;

struct HandCase {
    const char* name;
    std::vector<int> up;   // faces of free face-up tiles
    std::vector<int> down; // faces of free face-down tiles, in list order
    int marked;            // index into `down` of the tile the hand points at, -1 for none
};

TEST_F(FaceDownGuide, HandMarksAFreeFaceDownTileWhosePartnerIsFree)
{
    const HandCase cases[] = {
        {"a visible pair is there", {4, 4}, {6}, -1},
        {"partner face up", {2, 5}, {7, 5}, 1},
        {"partner face down, the last such", {2, 5}, {7, 9, 7}, 2},
        {"no partner at all", {2, 5}, {7, 9}, -1},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutPosition> cells;
        std::vector<int> faces;
        std::vector<LayoutPosition> faceDown;
        for (const int face : c.up) {
            // Tiles stand four units apart, so none is a side neighbour of another and all are
            // free. In the third case the face-down tiles lie at x 8, 12 and 16, and the hand must
            // pick 16.
            cells.push_back(P(4 * static_cast<int>(cells.size()), 0, 0));
            faces.push_back(face);
        }
        for (const int face : c.down) {
            cells.push_back(P(4 * static_cast<int>(cells.size()), 0, 0));
            faces.push_back(face);
            faceDown.push_back(cells.back());
        }
        m_FaceDown = static_cast<int>(faceDown.size());
        Play(Level(cells, 1), faces, faceDown);
        // Drops anything recorded while the level was dealt, so the size check below counts the
        // direct call alone.
        m_Hand.clear();
        m_Board->TryGuideTurnOverWithHand();
        // Must come before the index is used: -1 cast to size_t would run far past the end of
        // faceDown.
        if (c.marked < 0) {
            EXPECT_TRUE(m_Hand.empty());
            continue;
        }
        ASSERT_EQ(m_Hand.size(), 1u);
        const Card* marked = At(faceDown[static_cast<size_t>(c.marked)]);
        EXPECT_EQ(m_Hand[0].x, marked->GetCenter().x);
        EXPECT_EQ(m_Hand[0].y, marked->GetCenter().y);
    }
}

TEST_F(FaceDownGuide, ReminderComesTenSecondsAfterTheLastMatchUntilAFaceDownTileIsTapped)
{
    m_FaceDown = 1;
    const LayoutPosition hidden = P(8, 0, 0);
    // Once the ones are gone, the fives are the only pair left and one of them is face down; 3 and
    // 4 have no partner.
    Play(Level({P(0, 0, 0), P(4, 0, 0), hidden, P(12, 0, 0), P(16, 0, 0), P(20, 0, 0)}, 1), {1, 1, 5, 5, 3, 4},
        {hidden});
    EXPECT_TRUE(m_Board->IsInvoking("TryGuideTurnOverWithHand"));
    // A timer still running from the deal would fire five seconds after the match, inside the 9.5
    // second wait below.
    StepSeconds(5);
    Tap(At(P(0, 0, 0)));
    Tap(At(P(4, 0, 0))); // a match reschedules
    m_Hand.clear();
    StepSeconds(9.5f);
    EXPECT_TRUE(std::none_of(m_Hand.begin(), m_Hand.end(), [](const engine::Vector3& v) { return v.x >= 0; }));
    StepSeconds(0.6f);
    ASSERT_FALSE(m_Hand.empty());
    EXPECT_EQ(m_Hand.back().x, At(hidden)->GetCenter().x);

    Tap(At(hidden));
    EXPECT_TRUE(m_Board->ClickedTurnOverCard);
    Tap(At(P(12, 0, 0)));
    StepSeconds(1);
    EXPECT_FALSE(m_Board->IsInvoking("TryGuideTurnOverWithHand")) << "no new reminder once one was tapped";
}

TEST_F(FaceDownGuide, LevelWithoutFaceDownTilesNeverRemindsNorShowsTheGuide)
{
    // Leaves the guide unseen, so its absence can only come from the lack of face-down tiles.
    m_GuideSeen = false;
    Play(Level({P(0, 0, 0), P(4, 0, 0), P(8, 0, 0), P(12, 0, 0)}, 1), {1, 1, 2, 2});
    Tap(At(P(0, 0, 0)));
    Tap(At(P(4, 0, 0)));
    StepSeconds(1);
    EXPECT_FALSE(m_Board->IsInvoking("TryGuideTurnOverWithHand"));
    EXPECT_FALSE(m_GuideShowing);
}

TEST_F(FaceDownGuide, FirstFaceDownTilesAreLiftedAboveTheGuideAndTurnOverWhileItShows)
{
    m_GuideSeen = false;
    m_FaceDown = 1;
    const LayoutPosition hidden = P(4, 0, 0);
    Play(Level({P(0, 0, 0), hidden, P(8, 0, 0), P(12, 0, 0)}, 1), {1, 2, 1, 2}, {hidden});
    Card* tile = At(hidden);
    EXPECT_TRUE(m_GuideShowing);
    EXPECT_TRUE(tile->HasGuideLayer());
    EXPECT_FALSE(At(P(0, 0, 0))->HasGuideLayer());
    EXPECT_FALSE(tile->isTurnOver) << "dealt face up until the guide has been seen";
    StepSeconds(0.75f);
    EXPECT_TRUE(tile->isTurnOver) << "turned over half a second after the entry";

    // The release that closes the guide is not a tap on a face-down tile.
    Tap(tile);
    EXPECT_FALSE(m_GuideShowing);
    EXPECT_TRUE(m_GuideSeen);
    EXPECT_FALSE(tile->HasGuideLayer());
    EXPECT_FALSE(m_Board->ClickedTurnOverCard);

    // Later levels deal face-down tiles showing their backs, and the guide never returns.
    Play(Level({P(0, 0, 0), hidden, P(8, 0, 0), P(12, 0, 0)}, 1), {1, 2, 1, 2}, {hidden});
    // The level is the same as before; m_GuideSeen, now true, makes the difference.
    EXPECT_TRUE(At(hidden)->isTurnOver);
    EXPECT_FALSE(m_GuideShowing);
}

} // namespace
