#include "tests/game/screens/FeatsFixture.h"

#include "game/core/UIPath.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using featstest::Looks;

class FeatsScreenshot : public featstest::EventsFixture {
protected:
    // A quarter of the reference screen: a point of the reference at (x, y) from the top left is pixel (x/4, y/4).
    FeatsScreenshot() { engine::Screen::SetSize(270, 480); }
};

TEST_F(FeatsScreenshot, TheFeatsGridAndTheGiftBoxesDrawTheirMainParts)
{
    Feat(game::FeatType::Theme128).progress = 10;
    game::EventsUI* events = OpenEvents();
    events->OnClickFeatsItemBtn();
    Wait(0.5f);
    const auto grid = Shot("feats-tab");
    ASSERT_TRUE(grid);
    // Cells of 320 x 430 at 450-unit rows, three across; the grid starts 190 units from the top.
    ExpectProbes(*grid, {
        {"the highlight under the feats tab", 210, 14, Looks::Yellow},
        {"the claim button of the first feat", 40, 141, Looks::Green},
        {"the first cell's background", 20, 115, Looks::Pale},
        {"the second cell's background", 105, 115, Looks::Pale},
    });

    m_Manager->ShowUI(game::UIPath::FeatRewardPanel, false, game::UIParams{});
    Wait(1.0f);
    const auto boxes = Shot("gift-boxes");
    ASSERT_TRUE(boxes);
    // The boxes sit 120 units above the centre at x -330, 0 and 330, their contents shown 180 above them.
    for (const int x : {52, 135, 217}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Looks::Warm(boxes->PixelAt(x, 212))) << "the box";
        const engine::Color prize = boxes->PixelAt(x, 160);
        EXPECT_GT(std::max({prize.r, prize.g, prize.b}), 0.6f) << "its content, bright over the shade";
    }
}

} // namespace
