/*
 * Checks the panel that offers one kind of prop in return for a video. A test opens the game
 * scene, then the offer for a prop type, presses the watch button and lets the fake ads back end
 * answer. Nothing may be credited before an earned result, and each request may be credited once,
 * even if the offer has been closed meanwhile. A refused or unearned video leaves the offer open
 * for another try.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIPath.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/FreePropPanel.h"
#include "tests/game/screens/DialogsFixture.h"

#include <gtest/gtest.h>

namespace {

using game::FreePropPanel;
using game::PlayerDataModule;
using game::PropType;
using game::UIPath;

// Stored count of one prop, read afresh on each call. The -1 is reached only for a value outside
// the four listed types.
int Count(PropType type)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    switch (type) {
    case PropType::Bomb: return player.BombPropCount();
    case PropType::Hint: return player.HintPropCount();
    case PropType::Shuffle: return player.ShufflePropCount();
    case PropType::Highlight: return player.HighlightPropCount();
    }
    return -1;
}

// Adds the opening of an offer to the dialog fixture; the prop type is the panel's only parameter.
class FreeProp : public dialogstest::DialogsTest {
protected:
    FreePropPanel* OpenOffer(PropType type)
    {
        return Open<FreePropPanel>(UIPath::FreePropPanel, game::UIParams{type});
    }
};

// An offer's prop with the name used in requests and reports, its title and the amount it pays.
struct OfferCase {
    PropType type;
    const char* name;
    const char* title;
    int amount;
};
// Hint is the one offer that pays 2, so a test on it can tell the offer's amount from a fixed 1.
const OfferCase kOffers[] = {
    {PropType::Bomb, "Bomb", "FREE BOMB", 1},
    {PropType::Hint, "Hint", "FREE HINT", 2},
    {PropType::Shuffle, "Shuffle", "FREE SHUFFLE", 1},
    {PropType::Highlight, "Highlight", "FREE HIGHLIGHT", 1},
};

// Runs all four offers one after another in the same scene, each from opening to credit.
TEST_F(FreeProp, EachOfferShowsItsPropAndAnEarnedVideoGrantsItsAmount)
{
    game::GameController* controller = OpenGame();
    for (const OfferCase& c : kOffers) {
        SCOPED_TRACE(c.title);
        // Requests and reports are cleared for each offer, since the checks below compare the
        // whole lists. The analytics events are not cleared, so they add up to 4 at the end.
        m_Ads->calls.clear();
        m_Earned.clear();
        const int before = Count(c.type);
        FreePropPanel* panel = OpenOffer(c.type);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->TitleText->GetText(), c.title);
        EXPECT_EQ(panel->RewardNumberText->GetText(), std::to_string(c.amount));
        EXPECT_EQ(panel->RewardText->GetText(),
                  std::string("Watch a video to get <color=#FFB518>a ") + c.title + "</color> !");
        // The enum value is the index into the panel's sprite list, so the two orders must stay
        // the same.
        EXPECT_EQ(panel->PropImage->GetSprite(), panel->PropList[static_cast<size_t>(c.type)]);

        panel->AdWatchBtn->Press();
        EXPECT_EQ(m_Ads->calls, std::vector<std::string>{std::string("rewarded ") + c.name});
        EXPECT_EQ(m_Ads->lastRewardList, (Lumafen::RewardList{{c.name, c.amount}}));
        EXPECT_EQ(Count(c.type), before) << "nothing before the result";
        m_Ads->Answer(true);
        EXPECT_EQ(Count(c.type), before + c.amount);
        // The inner brackets build a std::string first; without them the expression would try to
        // add two plain character pointers, which does not compile.
        EXPECT_EQ(m_Earned, std::vector<std::string>{c.name + (" " + std::to_string(c.amount)) + " Ad GameAd"});
        EXPECT_FALSE(IsOpen(UIPath::FreePropPanel));
        // Lets the closed offer finish before the next one opens under the same path.
        StepSeconds(0.5f);
    }
    // The toolbar shows the new counts at once.
    EXPECT_EQ(controller->HintBtn.Count->GetText(), std::to_string(Count(PropType::Hint)));
    EXPECT_EQ(EventCount("ShowFreePropPanel"), 4u);
}

// Both ways of answering must leave the offer able to ask again; the second, earned try then pays
// 2 Hints.
TEST_F(FreeProp, AVideoClosedEarlyGrantsNothingAndTheOfferStaysForAnotherTry)
{
    OpenGame();
    // The back end answers later, or inside the request itself.
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "answered inside the request" : "answered later");
        m_Ads->calls.clear();
        m_Earned.clear();
        const int before = Count(PropType::Hint);
        FreePropPanel* panel = OpenOffer(PropType::Hint);
        if (inside)
            m_Ads->answerInside = false;
        panel->AdWatchBtn->Press();
        if (!inside)
            m_Ads->Answer(false);
        EXPECT_EQ(Count(PropType::Hint), before);
        EXPECT_TRUE(m_Earned.empty());
        EXPECT_TRUE(IsOpen(UIPath::FreePropPanel));

        // Clears the immediate answer, so the second request waits for Answer(true) in both
        // rounds.
        m_Ads->answerInside.reset();
        panel->AdWatchBtn->Press();
        EXPECT_EQ(m_Ads->Count("rewarded Hint"), 2u);
        m_Ads->Answer(true);
        EXPECT_EQ(Count(PropType::Hint), before + 2);
        StepSeconds(0.5f);
    }
}

// A refused request ends in one toast and no credit, with the offer still open.
TEST_F(FreeProp, WithoutAVideoTheToastShowsAndTheOfferStays)
{
    OpenGame();
    m_Ads->refuseRewarded = true;
    const int before = Count(PropType::Bomb);
    FreePropPanel* panel = OpenOffer(PropType::Bomb);
    panel->AdWatchBtn->Press();
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Toasts()[0]->MessageText->GetText(), "No video is available");
    EXPECT_TRUE(IsOpen(UIPath::FreePropPanel));
    EXPECT_EQ(Count(PropType::Bomb), before);
}

// Three quick presses on the watch button may start one video, and three on the close button may
// close one panel.
TEST_F(FreeProp, FastTapsAskForOneVideoAndCloseOnce)
{
    OpenGame();
    FreePropPanel* panel = OpenOffer(PropType::Shuffle);
    TapFast(panel->AdWatchBtn);
    EXPECT_EQ(m_Ads->Count("rewarded"), 1u);
    // Ends the pending request without a reward, so the closing below starts from an offer that is
    // no longer waiting.
    m_Ads->Answer(false);

    // Kept as a reference of its own, because closing may destroy the button before it is pressed
    // again.
    engine::Ref<engine::Button> watch = panel->AdWatchBtn;
    TapFast(panel->CloseBtn);
    EXPECT_FALSE(IsOpen(UIPath::FreePropPanel));
    // The closing offer takes no more taps while it fades.
    if (watch)
        watch->Press();
    EXPECT_EQ(m_Ads->Count("rewarded"), 1u);
    StepSeconds(0.5f);
    EXPECT_TRUE(game::UIManager::Instance()->OpenPaths().empty());
}

// Both answers come after the panel object is gone, so the credit cannot rely on it. The second
// answer must find nothing left to pay: the count rises by 2, not 4.
TEST_F(FreeProp, AnOfferClosedBeforeTheVideoEndsStillCreditsItOnce)
{
    OpenGame();
    const int before = Count(PropType::Hint);
    FreePropPanel* panel = OpenOffer(PropType::Hint);
    panel->AdWatchBtn->Press();
    game::UIManager::Instance()->CloseUI(UIPath::FreePropPanel);
    StepSeconds(0.5f);
    ASSERT_EQ(engine::Object::FindObjectOfType<FreePropPanel>(), nullptr) << "the offer is gone";

    m_Ads->Answer(true);
    m_Ads->Answer(true);
    EXPECT_EQ(Count(PropType::Hint), before + 2);
    EXPECT_EQ(m_Earned, std::vector<std::string>{"Hint 2 Ad GameAd"});
}

} // namespace
