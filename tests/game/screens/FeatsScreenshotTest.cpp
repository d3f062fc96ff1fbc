#include "tests/game/screens/FeatsFixture.h"

#include "engine/render/Presenter.h"
#include "game/core/UIPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

class FeatsScreenshot : public featstest::EventsFixture {
protected:
    // A quarter of the reference screen: a point of the reference at (x, y) from the top left is pixel (x/4, y/4).
    FeatsScreenshot() { engine::Screen::SetSize(270, 480); }

    std::shared_ptr<engine::Texture> Shot(const std::string& name)
    {
        auto picture = engine::Presenter::RenderOffscreen();
        if (const char* folder = std::getenv("MAHJONG_SCREENSHOTS"); folder && picture)
            engine::Presenter::SavePng(*picture, std::string(folder) + "/" + name + ".png");
        return picture;
    }
};

TEST_F(FeatsScreenshot, TheFeatsGridAndTheGiftBoxesDrawTheirMainParts)
{
    Feat(game::FeatType::Theme128).progress = 10;
    game::EventsUI* events = OpenEvents();
    events->OnClickFeatsItemBtn();
    Wait(0.5f);
    auto grid = Shot("feats-tab");
    ASSERT_TRUE(grid);
    auto yellow = [](engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.7f; };
    auto green = [](engine::Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; };
    auto pale = [](engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.8f; };
    auto warm = [](engine::Color c) { return c.r > c.b + 0.25f && c.r > 0.4f; };
    struct Probe {
        const char* name;
        int x, y;
        std::function<bool(engine::Color)> is;
    };
    // Cells of 320 x 430 at 450-unit rows, three across from x 200; the grid starts 190 units from the top.
    const Probe tabProbes[] = {
        {"the highlight under the feats tab", 210, 14, yellow},
        {"the claim button of the first feat", 40, 141, green},
        {"the first cell's background", 20, 115, pale},
        {"the second cell's background", 105, 115, pale},
    };
    for (const Probe& p : tabProbes) {
        const engine::Color c = grid->PixelAt(p.x, p.y);
        EXPECT_TRUE(p.is(c)) << p.name << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
    }

    m_Manager->ShowUI(game::UIPath::FeatRewardPanel, false, game::UIParams{});
    Wait(1.0f);
    auto boxes = Shot("gift-boxes");
    ASSERT_TRUE(boxes);
    // The boxes sit 120 units above the centre at x -330, 0 and 330, their contents shown 180 above them.
    for (const int x : {52, 135, 217}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(warm(boxes->PixelAt(x, 212))) << "the box";
        const engine::Color prize = boxes->PixelAt(x, 160);
        EXPECT_GT(std::max({prize.r, prize.g, prize.b}), 0.6f) << "its content, bright over the shade";
    }
}

} // namespace
