/*
 * Grants a video's worth of Shuffle while the game scene is open and checks that the toolbar
 * button follows at once, without a frame being stepped in the test.
 */
#include "engine/ui/Text.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/RewardInfo.h"
#include "tests/game/board/LevelControllerFixture.h"

#include <gtest/gtest.h>

namespace {

using game::PropType;
using game::RewardGrant;
using game::RewardInfo;
using game::RewardSource;

class RewardToolbar : public leveltest::LevelControllerFixture {};

TEST_F(RewardToolbar, AGrantOnTheGameScreenShowsTheNewCountsOnTheToolbar)
{
    WriteLevel(0, 8, 60);
    // The count is zeroed before the scene opens so that the button starts in its add state, which
    // the assertion confirms before the grant.
    game::PlayerDataModule::Instance().SetShufflePropCount(0);
    game::GameController* controller = OpenScene();
    ASSERT_TRUE(controller->ShuffleBtn.Add->ActiveSelf());

    RewardGrant::Grant(RewardInfo{PropType::Shuffle, RewardInfo::GetVideoPropRewardNum(PropType::Shuffle)},
                       RewardSource::GameVideo);

    EXPECT_FALSE(controller->ShuffleBtn.Add->ActiveSelf());
    EXPECT_TRUE(controller->ShuffleBtn.Count->GetObject()->ActiveSelf());
    EXPECT_EQ(controller->ShuffleBtn.Count->GetText(), "1");
}

} // namespace
