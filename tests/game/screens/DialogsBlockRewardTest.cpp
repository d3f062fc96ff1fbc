/*
 * Checks the reward panel that offers a plain claim or a doubled one for a video. Each test opens
 * the game scene first, then the panel with a list of rewards, and presses its buttons while the
 * fake ads back end decides when and how a video ends. The outcome is read from the stored counts,
 * the earning reports in m_Earned, the analytics events and the calls recorded by the end screens.
 * The common rule is that one panel pays out once, whatever the order of taps, closing and video
 * answers.
 */
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/CompleteRewardPanel.h"
#include "tests/game/screens/DialogsFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using game::CompleteRewardPanel;
using game::PlayerDataModule;
using game::PropType;
using game::RewardInfo;
using game::UIPath;

// Stored counts of Bomb, Hint, Shuffle, Highlight.
std::array<int, 4> Counts()
{
    // The order here is the one used for indexes in the tests below: 1 is Hint and 3 is Highlight.
    PlayerDataModule& p = PlayerDataModule::Instance();
    return {p.BombPropCount(), p.HintPropCount(), p.ShufflePropCount(), p.HighlightPropCount()};
}

// One each of three props; Highlight is left out, so its count must stay unchanged in every test
// that uses this list.
const std::vector<RewardInfo> kThree{{PropType::Bomb, 1}, {PropType::Hint, 1}, {PropType::Shuffle, 1}};

// Adds the panel's opening and a reading of its rows to the dialog fixture. OpenGame must run
// before OpenReward, as it builds the scene and installs the recording end screens.
class BlockReward : public dialogstest::DialogsTest {
protected:
    CompleteRewardPanel* OpenReward(const std::vector<RewardInfo>& rewards)
    {
        return Open<CompleteRewardPanel>(UIPath::CompleteRewardPanel, game::UIParams{rewards});
    }
    // Which prop rows are visible, in the same order as Counts(), whatever order the rewards were
    // passed in.
    static std::array<bool, 4> Rows(const CompleteRewardPanel* panel)
    {
        return {panel->m_BombObj->ActiveSelf(), panel->m_HintObj->ActiveSelf(), panel->m_ShuffleObj->ActiveSelf(),
                panel->m_HighlightObj->ActiveSelf()};
    }
};

// One list of rewards with the rows, spacing and text it must produce.
struct ShowCase {
    const char* name;
    std::vector<RewardInfo> rewards;
    std::array<bool, 4> rows;
    float spacing;
    const char* text;
};

// The spacing follows the number of rows: 30 for one or two, 75 for three, 120 for four. The text
// gives the sum of the amounts, so Shuffle 1 and Bomb 2 read 3; it names the prop when there is
// just one kind and says Props otherwise.
TEST_F(BlockReward, ShowsOneRowPerPropWithTheSumAndGrantsNothingYet)
{
    OpenGame();
    const ShowCase cases[] = {
        {"one prop", {{PropType::Hint, 2}}, {false, true, false, false}, 30,
         "You get <color=#FFB518> 2 </color> Hint"},
        {"two props keep the narrow spacing", {{PropType::Shuffle, 1}, {PropType::Bomb, 2}},
         {true, false, true, false}, 30, "You get <color=#FFB518> 3 </color> Props"},
        {"three props", kThree, {true, true, true, false}, 75, "You get <color=#FFB518> 3 </color> Props"},
        {"four props", {{PropType::Bomb, 1}, {PropType::Hint, 1}, {PropType::Shuffle, 1}, {PropType::Highlight, 1}},
         {true, true, true, true}, 120, "You get <color=#FFB518> 4 </color> Props"},
    };
    // Taken once before the loop, so the comparison at the end covers all four panels together.
    const auto before = Counts();
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompleteRewardPanel* panel = OpenReward(c.rewards);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Rows(panel), c.rows);
        EXPECT_FLOAT_EQ(panel->m_PropLayout->Spacing(), c.spacing);
        EXPECT_EQ(panel->m_RewardText->GetText(), c.text);
        EXPECT_FALSE(panel->CloseBtn->GetObject()->ActiveSelf());
        EXPECT_TRUE(panel->ClaimBtn->GetObject()->ActiveSelf());
        EXPECT_TRUE(panel->DoubleClaimBtn->GetObject()->ActiveSelf());
        const engine::Vector2 size = engine::RectTransform::Of(panel->ParentContainer.Get())->SizeDelta();
        EXPECT_FLOAT_EQ(size.x, 900);
        EXPECT_FLOAT_EQ(size.y, 890);
        // Closing through the manager is not a claim, unlike the panel's own corner button, so the
        // counts stay as they were. The wait lets this panel finish closing before the next case
        // opens one.
        game::UIManager::Instance()->CloseUI(UIPath::CompleteRewardPanel);
        StepSeconds(0.5f);
    }
    EXPECT_EQ(Counts(), before);
    EXPECT_TRUE(m_Earned.empty());
}

// TapFast presses up to three times, twice in one frame and once in the next. All three buttons
// are tried, and only the first press may pay.
TEST_F(BlockReward, AClaimGrantsEachRewardOnceHoweverFastTheButtonsAreTapped)
{
    OpenGame();
    const auto before = Counts();
    CompleteRewardPanel* panel = OpenReward(kThree);
    // These references are taken while the panel is open, since the claim closes it and the panel
    // pointer should not be used after that.
    engine::Ref<engine::Button> twice = panel->DoubleClaimBtn;
    engine::Ref<engine::Button> shut = panel->ShutBtn;
    TapFast(panel->ClaimBtn);
    TapFast(shut);
    // The frames run by TapFast may have removed the button, so it is pressed only if it still
    // exists.
    if (twice)
        twice->Press();

    EXPECT_EQ(Counts(), (std::array<int, 4>{before[0] + 1, before[1] + 1, before[2] + 1, before[3]}));
    EXPECT_EQ(m_Earned, (std::vector<std::string>{"Bomb 1 Reward RelaxGame", "Hint 1 Reward RelaxGame",
                                                  "Shuffle 1 Reward RelaxGame"}));
    EXPECT_EQ(EventCount("LevelCompleteRewardFreeClick"), 1u);
    EXPECT_EQ(m_Ads->Count("rewarded"), 0u);
    EXPECT_FALSE(IsOpen(UIPath::CompleteRewardPanel));
    EXPECT_EQ(m_EndScreens->removedInter, 0) << "a plain claim keeps the success interstitial";
}

// The corner button pays the plain amount before closing, so a player cannot lose the reward by
// dismissing the panel.
TEST_F(BlockReward, TheCloseCornerClaimsToo)
{
    OpenGame();
    const auto before = Counts();
    CompleteRewardPanel* panel = OpenReward({{PropType::Highlight, 1}});
    panel->ShutBtn->Press();
    EXPECT_EQ(Counts()[3], before[3] + 1);
    EXPECT_FALSE(IsOpen(UIPath::CompleteRewardPanel));
}

// The doubled claim pays only when the video's result arrives. Until then the panel takes neither
// a second request nor the plain claim, so a player cannot collect both.
TEST_F(BlockReward, TheDoubleClaimGrantsTwiceAfterAnEarnedVideoAndCancelsTheSuccessInterstitial)
{
    game::GameController* controller = OpenGame();
    const auto before = Counts();
    CompleteRewardPanel* panel = OpenReward(kThree);
    TapFast(panel->DoubleClaimBtn);
    // Pressed while the video is out; the single request and the unchanged counts below show that
    // it is ignored.
    panel->ClaimBtn->Press();
    EXPECT_EQ(m_Ads->calls, std::vector<std::string>{"rewarded RelaxDoubleReward"});
    // The request already carries the doubled amounts, 1 x 2 for each prop.
    EXPECT_EQ(m_Ads->lastRewardList, (Lumafen::RewardList{{"Bomb", 2}, {"Hint", 2}, {"Shuffle", 2}}));
    EXPECT_EQ(Counts(), before) << "nothing while the video is out";

    m_Ads->Answer(true);
    EXPECT_EQ(Counts(), (std::array<int, 4>{before[0] + 2, before[1] + 2, before[2] + 2, before[3]}));
    EXPECT_EQ(m_Earned, (std::vector<std::string>{"Bomb 2 AdReward RelaxGameAd", "Hint 2 AdReward RelaxGameAd",
                                                  "Shuffle 2 AdReward RelaxGameAd"}));
    EXPECT_EQ(EventCount("LevelCompleteRewardAdClick"), 1u);
    EXPECT_EQ(EventCount("LevelCompleteRewardFreeClick"), 0u);
    EXPECT_EQ(m_EndScreens->removedInter, 1);
    EXPECT_EQ(m_EndScreens->hasInter, std::vector<bool>{false});
    EXPECT_FALSE(IsOpen(UIPath::CompleteRewardPanel));
    // No frame runs after the answer, so the toolbar must be refreshed as part of the grant.
    EXPECT_EQ(controller->BombBtn.Count->GetText(), std::to_string(before[0] + 2));
}

// A video that was not earned puts the panel back into its waiting state. The plain claim that
// follows pays the single amount, 2 Hints and not 4.
TEST_F(BlockReward, AnUnearnedVideoGrantsNothingAndLeavesTheClaimsToThePlayer)
{
    OpenGame();
    const auto before = Counts();
    CompleteRewardPanel* panel = OpenReward({{PropType::Hint, 2}});
    panel->DoubleClaimBtn->Press();
    m_Ads->Answer(false);
    EXPECT_EQ(Counts(), before);
    EXPECT_TRUE(IsOpen(UIPath::CompleteRewardPanel));
    EXPECT_EQ(m_EndScreens->removedInter, 0);

    panel->ClaimBtn->Press();
    EXPECT_EQ(Counts()[1], before[1] + 2);
    EXPECT_EQ(m_Earned, std::vector<std::string>{"Hint 2 Reward RelaxGame"});
}

// Here the result arrives before the request call returns, so the panel must not mark itself as
// waiting after the answer has already released it.
TEST_F(BlockReward, AVideoAnsweredInsideTheRequestLeavesThePanelWorking)
{
    OpenGame();
    const auto before = Counts();
    // A set value makes the fake answer within the request: false is unearned, true is earned.
    m_Ads->answerInside = false;
    CompleteRewardPanel* panel = OpenReward({{PropType::Hint, 2}});
    panel->DoubleClaimBtn->Press();
    EXPECT_TRUE(IsOpen(UIPath::CompleteRewardPanel));

    // Unearned: the panel takes the next double, which is earned at once.
    m_Ads->answerInside = true;
    panel->DoubleClaimBtn->Press();
    EXPECT_EQ(m_Ads->Count("rewarded"), 2u);
    // Only the second video pays: 2 Hints x 2 = 4.
    EXPECT_EQ(Counts()[1], before[1] + 4);
    EXPECT_FALSE(IsOpen(UIPath::CompleteRewardPanel));
}

// Calls the static grant directly, with no panel open. The stored count rises by amount x
// multiplier, for example 2 x 5 = 10, in a single report; from a multiplier of 2 the report names
// the video as source.
TEST_F(BlockReward, AGrantTakesTheAmountAsManyTimesAsAskedAndReportsAVideosGrantFromTwo)
{
    OpenGame();
    struct Case {
        int mul;
        int granted;
        const char* report;
    };
    const Case cases[] = {
        {1, 2, "Hint 2 Reward RelaxGame"},
        {2, 4, "Hint 4 AdReward RelaxGameAd"},
        {3, 6, "Hint 6 AdReward RelaxGameAd"},
        {5, 10, "Hint 10 AdReward RelaxGameAd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mul);
        m_Earned.clear();
        const int before = Counts()[1];
        CompleteRewardPanel::GetReward({PropType::Hint, 2}, c.mul);
        EXPECT_EQ(Counts()[1], before + c.granted);
        EXPECT_EQ(m_Earned, std::vector<std::string>{c.report});
    }
}

// When no video can be shown, the double button must not use up the claim: the panel stays open
// and the plain claim still works.
TEST_F(BlockReward, WithoutAVideoTheToastShowsAndThePanelStays)
{
    OpenGame();
    m_Ads->refuseRewarded = true;
    CompleteRewardPanel* panel = OpenReward(kThree);
    panel->DoubleClaimBtn->Press();
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->MessageText->GetText(), "No video is available");
    EXPECT_TRUE(IsOpen(UIPath::CompleteRewardPanel));
    panel->ClaimBtn->Press();
    EXPECT_EQ(EventCount("LevelCompleteRewardFreeClick"), 1u);
}

// The credit must not depend on the panel still being there, as the player has earned it by
// watching. A repeated answer must add nothing.
TEST_F(BlockReward, APanelClosedBeforeTheVideoEndsStillCreditsTheDoubleOnce)
{
    OpenGame();
    const auto before = Counts();
    CompleteRewardPanel* panel = OpenReward(kThree);
    panel->DoubleClaimBtn->Press();
    game::UIManager::Instance()->CloseUI(UIPath::CompleteRewardPanel);
    StepSeconds(0.1f);
    m_Ads->Answer(true);
    StepSeconds(0.5f);
    m_Ads->Answer(true);
    EXPECT_EQ(Counts(), (std::array<int, 4>{before[0] + 2, before[1] + 2, before[2] + 2, before[3]}));
    // One report for each of the three props; a second payout would make it six.
    EXPECT_EQ(m_Earned.size(), 3u);
    EXPECT_EQ(m_EndScreens->removedInter, 1);
    EXPECT_EQ(engine::Object::FindObjectOfType<CompleteRewardPanel>(), nullptr);
}

} // namespace
