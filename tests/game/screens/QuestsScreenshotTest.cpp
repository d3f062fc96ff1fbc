#include "tests/game/screens/FeatsFixture.h"

#include "engine/render/Presenter.h"

#include <gtest/gtest.h>

namespace {

class QuestsScreenshot : public featstest::EventsFixture {
protected:
    // A quarter of the reference screen: a point of the reference at (x, y) from the top left is pixel (x/4, y/4).
    QuestsScreenshot() { engine::Screen::SetSize(270, 480); }
};

TEST_F(QuestsScreenshot, TheEventsTabDrawsItsSubTabsBoxAndQuestRows)
{
    m_Data->TaskDict.Find(game::TaskType::LevelInRow)->progress = 3;
    OpenEvents();
    Wait(0.1f);
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 270);

    auto yellow = [](engine::Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.7f; };
    auto green = [](engine::Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.15f; };
    auto pale = [](engine::Color c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.8f; };
    auto brown = [](engine::Color c) { return c.r > c.b + 0.1f && c.r < 0.85f && c.g < 0.7f; };
    auto dark = [](engine::Color c) { return c.r > 0.05f && c.r < 0.5f && c.r > c.b; };
    auto empty = [](engine::Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; };
    struct Probe {
        const char* name;
        int x, y;
        std::function<bool(engine::Color)> is;
    };
    // Rows start 420 units from the top, 140 high and 12 apart; the box sits at (180, 300).
    const Probe probes[] = {
        {"the highlight under the quests tab", 60, 14, yellow},
        {"the bar behind the feats tab", 200, 20, dark},
        {"the day's box", 45, 78, brown},
        {"the first row's background", 184, 114, pale},
        {"the first row's play button", 225, 130, green},
        {"the complete row's background", 184, 114 + 3 * 38, pale},
        {"below the last of five rows", 135, 470, empty},
    };
    for (const Probe& p : probes) {
        const engine::Color c = picture->PixelAt(p.x, p.y);
        EXPECT_TRUE(p.is(c)) << p.name << " at " << p.x << "," << p.y << ": " << c.r << " " << c.g << " " << c.b;
    }
    if (const char* folder = std::getenv("MAHJONG_SCREENSHOTS"))
        engine::Presenter::SavePng(*picture, std::string(folder) + "/events-tab.png");
}

} // namespace
