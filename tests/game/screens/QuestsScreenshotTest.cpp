#include "tests/game/screens/FeatsFixture.h"

#include <gtest/gtest.h>

namespace {

using featstest::Looks;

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
    const auto picture = Shot("events-tab");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 270);
    // Rows start 420 units from the top, 140 high and 12 apart; the box sits at (180, 300).
    ExpectProbes(*picture, {
        {"the highlight under the quests tab", 60, 14, Looks::Yellow},
        {"the bar behind the feats tab", 200, 20, Looks::Dark},
        {"the day's box", 45, 78, Looks::Warm},
        {"the first row's background", 184, 114, Looks::Pale},
        {"the first row's play button", 225, 130, Looks::Green},
        {"the complete row's background", 184, 114 + 3 * 38, Looks::Pale},
        {"below the last of five rows", 135, 470, Looks::Empty},
    });
}

} // namespace
