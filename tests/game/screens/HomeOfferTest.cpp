/*
 * Checks the rewarded video offer of the pause panel: which props it holds, when they are granted
 * and what the reward dialog then lists. A fake ad implementation records each request and holds
 * its answer until the test calls Answer, so a test can look at the state before, during and after
 * the video. Reports and toasts are caught in lists through static hooks, and the prop counts
 * start at zero, so the counts read later are exactly what was granted.
 */
#include "tests/game/screens/HomeFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/AdRewardDialog.h"
#include "game/screens/PropmptItem.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/Toast.h"
#include "sdk/ads/AdManager.h"
#include "sdk/core/StatusConst.h"
#include "tests/support/FakeAdsImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::FreePropProduct;
using game::PlayerDataModule;
using game::PropmptItem;
using game::UIParams;

// Fixture with fake ads, captured reports and toasts, and an empty prop inventory.
class HomeOffer : public hometest::HomeFixture {
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The ad state belongs to the process, so what an earlier test left is dropped before the
        // fake goes in.
        Lumafen::AdManager::ResetProcessState();
        m_Ads = testsupport::InstallFakeAds({.interstitialShows = false, .bannerEnabled = false});
        // This hook and the toast hook capture the fixture, so TearDown has to clear them before
        // the fixture is destroyed.
        game::RewardGrant::Report = [this](const std::string& currency, int value, const std::string& type,
                                           const std::string& cart) {
            m_Reports.push_back(currency + " " + std::to_string(value) + " " + type + " " + cart);
        };
        game::Toast::Show = [this](const std::string& message) { m_Toasts.push_back(message); };
        // Pairs each setter with its starting count; the first entry is spelled as std::pair so
        // that the type of the list can be deduced.
        for (auto [set, count] : {std::pair{&PlayerDataModule::SetHintPropCount, 0},
                                  {&PlayerDataModule::SetBombPropCount, 0}, {&PlayerDataModule::SetShufflePropCount, 0},
                                  {&PlayerDataModule::SetHighlightPropCount, 0}})
            (PlayerDataModule::Instance().*set)(count);
    }
    void TearDown() override
    {
        Lumafen::AdManager::ResetProcessState();
        game::RewardGrant::Report = nullptr;
        game::Toast::Show = nullptr;
        HomeFixture::TearDown();
    }

    // The pause panel's offer on the given active day.
    PropmptItem* Offer(int activeDay)
    {
        // The day is stored before the panel opens, so that the offer made on opening is the one
        // for that day.
        engine::PlayerPrefs::SetInt(std::string(Lumafen::StatusConst::ActiveDays), activeDay);
        m_Panel = Open(game::UIPath::SettingPanel, UIParams{false, 10000.0});
        return m_Panel ? m_Panel->GetObject()->GetComponentInChildren<PropmptItem>() : nullptr;
    }

    // In the order hint, bomb, shuffle, highlight: {1, 0, 1, 0} is one hint and one shuffle.
    static std::vector<int> Counts()
    {
        const PlayerDataModule& player = PlayerDataModule::Instance();
        return {player.HintPropCount(), player.BombPropCount(), player.ShufflePropCount(), player.HighlightPropCount()};
    }

    // Null while the dialog is not open, since a dynamic_cast of null gives null.
    game::AdRewardDialog* Dialog() const
    {
        return dynamic_cast<game::AdRewardDialog*>(game::UIManager::Instance()->GetUI(game::UIPath::AdRewardDialog));
    }

    // Each rewarded request as "placement name=count ...".
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> requests;
        for (const auto& offer : m_Ads->offers) {
            std::string request = offer.placement;
            for (const auto& [name, count] : offer.rewards)
                request += " " + name + "=" + std::to_string(count);
            requests.push_back(request);
        }
        return requests;
    }

    testsupport::FakeAdsImpl* m_Ads = nullptr;
    game::UIBase* m_Panel = nullptr;
    std::vector<std::string> m_Reports;
    std::vector<std::string> m_Toasts;
};

// Days 3, 4 and 5 pair the hint with shuffle, bomb and highlight. The highlight prop is labelled
// "Light" on the panel but requested as "Highlight".
TEST_F(HomeOffer, ActiveDayPicksThePropBesideTheHint)
{
    OpenScene();
    struct Case {
        int day;
        const char* name;
        size_t icon;
        const char* request;
    };
    const Case cases[] = {
        {3, "Shuffle", 0, "Pause Hint=1 Shuffle=1"},
        {4, "Bomb", 4, "Pause Bomb=1 Hint=1"},
        {5, "Light", 6, "Pause Highlight=1 Hint=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        PropmptItem* item = Offer(c.day);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Name1->GetText(), c.name);
        EXPECT_EQ(item->Name2->GetText(), "Hint");
        EXPECT_EQ(item->Num1->GetText(), "x 1");
        EXPECT_EQ(item->Num2->GetText(), "x 1");
        EXPECT_EQ(item->Icon->GetSprite(), item->IconArray[c.icon]);
        EXPECT_TRUE(item->WatchVideoBtn->GetObject()->ActiveSelf());
        // Requests of earlier cases are dropped, so the comparison sees this tap alone.
        m_Ads->offers.clear();
        Click(item->WatchVideoBtn);
        EXPECT_EQ(Requests(), std::vector<std::string>{c.request});
        // The panel has to go before the next case, which opens a new one for its own day.
        game::UIManager::Instance()->CloseUI(m_Panel);
        StepSeconds(1.0f);
    }
}

// Follows one video from tap to claim. The tap only logs an event and sends the request; the
// earned answer grants the props, reports them, refreshes the toolbar and opens the dialog, which
// merely displays what was already granted.
TEST_F(HomeOffer, AnEarnedVideoGrantsTheOfferAndListsIt)
{
    game::GameController* controller = OpenScene();
    PropmptItem* item = Offer(4);
    ASSERT_TRUE(item);
    Click(item->WatchVideoBtn);
    EXPECT_EQ(Events("PausePanelAdClick"), 1);
    ASSERT_TRUE(m_Ads->lastRewardCallback);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0})) << "nothing before the video ends";

    m_Ads->Answer(true);
    Step(2);
    EXPECT_EQ(Events("PropAdPromptClick"), 1);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0}));
    // Reports come hint first, while the dialog rows below come bomb first.
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"Hint 1 Ad PauseAd", "Bomb 1 Ad PauseAd"}));
    EXPECT_EQ(controller->BombBtn.Count->GetText(), "1") << "toolbar refreshed";

    game::AdRewardDialog* dialog = Dialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->Rows().size(), 2u);
    // PropSprites is ordered highlight, bomb, shuffle, hint, so the bomb is 1 and the hint is 3.
    EXPECT_EQ(dialog->Rows()[0]->m_PropImage->GetSprite(), dialog->PropSprites[1]) << "Bomb first";
    EXPECT_EQ(dialog->Rows()[1]->m_PropImage->GetSprite(), dialog->PropSprites[3]) << "then Hint";
    EXPECT_EQ(dialog->Rows()[0]->m_NumText->GetText(), "x 1");
    Click(dialog->ClaimBtn);
    StepSeconds(1.0f);
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0})) << "claiming grants nothing more";
}

// While a request is unanswered a further tap neither logs nor asks; otherwise two answers could
// grant the props twice.
TEST_F(HomeOffer, TapsWhileTheVideoIsOutAskForNoSecondOne)
{
    OpenScene();
    PropmptItem* item = Offer(4);
    ASSERT_TRUE(item);
    Click(item->WatchVideoBtn);
    Click(item->WatchVideoBtn);
    EXPECT_EQ(Events("PausePanelAdClick"), 1);
    EXPECT_EQ(m_Ads->offers.size(), 1u);

    m_Ads->Answer(true);
    Step(2);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0})) << "one video, one grant";
    // The same button must work once more after the answer, which shows that the block is lifted
    // and not permanent.
    Click(item->WatchVideoBtn);
    EXPECT_EQ(m_Ads->offers.size(), 2u) << "the answer frees the button again";
}

// Two ways to earn nothing: no video can be had, which raises a toast, and a video that ends
// without the reward.
TEST_F(HomeOffer, NoVideoOrAnUnearnedOneGrantsNothing)
{
    OpenScene();
    PropmptItem* item = Offer(5);
    ASSERT_TRUE(item);
    m_Ads->refuseRewarded = true;
    Click(item->WatchVideoBtn);
    EXPECT_EQ(m_Toasts, std::vector<std::string>{"No Video Available"});

    m_Ads->refuseRewarded = false;
    Click(item->WatchVideoBtn);
    ASSERT_TRUE(m_Ads->lastRewardCallback);
    m_Ads->Answer(false);
    Step(2);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(m_Reports.empty());
    EXPECT_FALSE(Dialog());
    // This event belongs to an earned reward, so neither attempt may log it.
    EXPECT_EQ(Events("PropAdPromptClick"), 0);
}

// The grant must not depend on the panel that asked for it: here the panel is closed between the
// request and the answer, and the hint and shuffle of day 3 still arrive along with the dialog.
TEST_F(HomeOffer, AVideoEarnedAfterThePanelClosedStillGrants)
{
    OpenScene();
    PropmptItem* item = Offer(3);
    ASSERT_TRUE(item);
    Click(item->WatchVideoBtn);
    ASSERT_TRUE(m_Ads->lastRewardCallback);
    game::UIManager::Instance()->CloseUI(m_Panel);
    StepSeconds(1.0f);
    m_Ads->Answer(true);
    Step(2);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 1, 0}));
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Dialog()->Rows().size(), 2u);
}

// Opens the dialog directly, without a video, to check how its parameters become rows. An empty
// list or a value of another type still opens it, with no rows.
TEST_F(HomeOffer, DialogListsOnlyPositiveCountsAndIgnoresOtherParameters)
{
    OpenScene();
    struct Case {
        const char* name;
        UIParams params;
        size_t rows;
    };
    // Four different counts, so that a row showing the wrong prop's number is noticed.
    FreePropProduct all;
    all.HintNum = 2;
    all.BombNum = 1;
    all.ShuffleNum = 3;
    all.LightNum = 4;
    const Case cases[] = {
        {"all four", UIParams{all}, 4},
        {"no parameter", UIParams{}, 0},
        {"another kind", UIParams{std::string("offer")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = dynamic_cast<game::AdRewardDialog*>(Open(game::UIPath::AdRewardDialog, c.params));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Rows().size(), c.rows);
        // Only the case with all four props has rows whose text and sprite can be compared.
        if (c.rows == 4) {
            // Highlight, Bomb, Shuffle, Hint.
            const char* texts[] = {"x 4", "x 1", "x 3", "x 2"};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(dialog->Rows()[i]->m_NumText->GetText(), texts[i]);
                EXPECT_EQ(dialog->Rows()[i]->m_PropImage->GetSprite(), dialog->PropSprites[i]);
            }
        }
        // Closing through the button also clears the way for the next case's dialog.
        Click(dialog->CloseBtn);
        StepSeconds(1.0f);
        EXPECT_FALSE(Dialog());
    }
}

} // namespace
