/*
 * Loses levels in the Relax, Hero and Combo modes and checks the failure screen's three ways on:
 * retry, revive by video and revive by prop. Lose does the common part, loading a level, ending it
 * and waiting for the screen to fade in; the tests then press buttons and compare the event log,
 * the ad requests, the revive count and the controller's state. Once a choice has taken effect
 * further presses must do nothing, so several tests press again on purpose. The last test renders
 * the screen and samples its colours.
 */
#include "tests/game/screens/EndFixture.h"

#include "engine/render/Presenter.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/PlayerDataModule.h"

#include <filesystem>
#include <iostream>

namespace {

using endtest::EndFixture;
using game::CompletePanel;
using game::GameController;
using game::GameMode;
using game::GameState;

class EndFailure : public EndFixture {
protected:
    // Writes levels for the three modes, then listens for the revive event, so that each revive
    // leaves an entry in m_Messages to be counted.
    void SetUp() override
    {
        EndFixture::SetUp();
        for (const char* folder : {"Relax", "Hero", "Combo"})
            WriteLevels(folder, 8);
        const std::string revive = game::EventName::EVENT_GAME_REVIVE;
        game::EventManager::Instance().RegisterEvent(
            revive, game::EventCallback([this, revive](const game::EventInfo&) { m_Messages.push_back(revive); }));
    }

    // Plays `level` of `mode` to a dead end; the failure screen is up on return.
    CompletePanel* Lose(GameController* controller, GameMode mode, int level)
    {
        controller->Load(mode, level);
        StepSeconds(1.5f);
        controller->GameOver(false);
        // Half a second for the screen to come up and 0.3 s for its fade, after which its alpha is
        // 1.
        StepSeconds(0.5f + 0.3f);
        return Screen<CompletePanel>();
    }

    std::vector<std::vector<std::string>> Spends() const { return VendorEvents("spend_virtual_currency"); }
};

TEST_F(EndFailure, LostLevelOffersItsThreeWaysAndRetryRestartsIt)
{
    GameController* controller = OpenGame();
    CompletePanel* panel = Lose(controller, GameMode::Relax, 2);
    ASSERT_TRUE(panel->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->FailObj->ActiveSelf());
    EXPECT_FALSE(panel->SuccessObj->ActiveSelf());
    EXPECT_TRUE(panel->Revive->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->ReviveWithProp->GetObject()->ActiveSelf());
    EXPECT_EQ(panel->PropNum->GetText(), "1");
    EXPECT_EQ(engine::RectTransform::Of(panel->FailObj.Get())->SizeDelta(), (engine::Vector2{960, 1060}));
    EXPECT_NEAR(panel->m_CanvasGroup->Alpha(), 1.0f, 1e-4);
    // The events carry the level that was lost.
    EXPECT_EQ(VendorEvents("ShowFailPanel"), (std::vector<std::vector<std::string>>{{"level=2"}}));
    EXPECT_FALSE(Screen<game::NewCompletePanel>()->IsShown());

    // A new Relax level below the gate: no advert, the fade starts at once, the same level deals again.
    Press(panel->FailRetry);
    // This press and the direct call after it must both be ignored, hence one retry event for
    // three tries.
    Press(panel->FailRetry);
    panel->OnRetryClick();
    EXPECT_EQ(m_Ads->CountExact("interstitial Level_Fail_Retry"), 0u);
    StepSeconds(0.35f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    StepSeconds(1.5f);
    EXPECT_EQ(controller->CurState(), GameState::Start);
    EXPECT_EQ(controller->LevelID(), 2);
    // One load from Lose and one from the retry.
    EXPECT_EQ(Sent("LoadLevel:2"), 2u);
    EXPECT_EQ(Sent("FailRetryButtonClick:2"), 1u);
    EXPECT_EQ(Tiles(controller).size(), 4u);
}

TEST_F(EndFailure, RetryAfterAShownInterstitialWaitsHalfASecond)
{
    m_Ads->interstitialShows = true;
    GameController* controller = OpenGame();
    CompletePanel* panel = Lose(controller, GameMode::Hero, 1);
    EXPECT_EQ(VendorEvents("ShowHeroFailPanel").size(), 1u);
    panel->OnRetryClick();
    EXPECT_EQ(m_Ads->CountExact("interstitial Level_Fail_Retry"), 1u);
    // The half-second wait and a fade of about 0.3 s add up to about 0.8 s: the panel is still up
    // at 0.7 s and gone at 0.85 s.
    StepSeconds(0.7f);
    EXPECT_TRUE(panel->GetObject()->ActiveSelf()) << "the level restarts behind the advert";
    StepSeconds(0.15f);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    EXPECT_EQ(Sent("LoadHeroLevel:1"), 2u);
}

// One way the video can go. An empty closeEarned stands for two cases, no video at all and a video
// still showing; videoReady tells them apart.
struct VideoCase {
    const char* name;
    bool videoReady;
    std::optional<bool> closeEarned; // how the shown video closes; nothing: it is still on screen
    bool revived;
};

TEST_F(EndFailure, VideoReviveRevivesWhateverTheVideoDoes)
{
    const VideoCase cases[] = {
        {"no video: revived at once", false, std::nullopt, true},
        {"video closed early", true, false, true},
        {"video watched", true, true, true},
        {"video still on screen", true, std::nullopt, false},
    };
    GameController* controller = OpenGame();
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Ads->refuseRewarded = !c.videoReady;
        CompletePanel* panel = Lose(controller, GameMode::Relax, 0);
        // Taken after the loss and before the first press, because both logs run on through the
        // cases.
        const size_t revives = Raised(game::EventName::EVENT_GAME_REVIVE);
        const size_t clicks = Sent("FailReviveButtonClick:0");
        Press(panel->Revive);
        panel->OnReviveClick();
        Press(panel->Revive);
        EXPECT_EQ(Sent("FailReviveButtonClick:0"), clicks + 1);
        if (c.closeEarned)
            m_Ads->Answer(*c.closeEarned);
        // One step is enough for a refused or closed video to revive; with the video still
        // showing, the panel stays and the game remains over.
        Step();
        EXPECT_EQ(Raised(game::EventName::EVENT_GAME_REVIVE), revives + (c.revived ? 1 : 0));
        EXPECT_EQ(panel->GetObject()->ActiveSelf(), !c.revived);
        EXPECT_EQ(controller->CurState() == GameState::GameOver, !c.revived);
        // In the last case the request is still pending. Closing it unearned revives as in the
        // second case, so the board is back in play within the 2 s.
        if (m_Ads->lastRewardCallback)
            m_Ads->Answer(false); // whatever is left ends before the next case
        StepSeconds(2);
        EXPECT_EQ(controller->CurState(), GameState::Start);
    }
    // The refused request is counted too, and the repeated presses add none: four cases, four
    // requests.
    EXPECT_EQ(m_Ads->Offered("Revive", {{"revive", 1}}), 4u) << "one request per show";
}

TEST_F(EndFailure, PropReviveSpendsOneReviveWithTheCartOfTheMode)
{
    struct Case {
        GameMode mode;
        const char* cart;
    };
    const Case cases[] = {{GameMode::Relax, "RelaxGame"}, {GameMode::Hero, "HeroGame"}, {GameMode::Combo, "ComboGame"}};
    GameController* controller = OpenGame();
    game::PlayerDataModule& player = game::PlayerDataModule::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.mode));
        player.SetRevivePropCount(1);
        CompletePanel* panel = Lose(controller, c.mode, 3);
        EXPECT_EQ(panel->PropNum->GetText(), "1");
        const size_t spends = Spends().size();
        Press(panel->ReviveWithProp);
        panel->OnRevivePropClick();
        panel->OnRetryClick();
        StepSeconds(2);
        EXPECT_EQ(player.RevivePropCount(), 0);
        EXPECT_EQ(controller->CurState(), GameState::Start);
        EXPECT_EQ(Sent("FailRetryButtonClick"), 0u) << "a revive stays on the board; the retry after it did nothing";
        ASSERT_EQ(Spends().size(), spends + 1);
        const std::vector<std::string> spend = Spends().back();
        // Matches the value after the equals sign and leaves the parameter's name open, so for
        // Relax some parameter has to end in =RelaxGame.
        for (const std::string& want : {std::string("Revive"), std::string("Spend"), std::string(c.cart)})
            EXPECT_NE(std::find_if(spend.begin(), spend.end(),
                                   [&](const std::string& p) { return p.ends_with("=" + want); }),
                      spend.end())
                << want;
        EXPECT_EQ(Sent("FailPropReviveClick:3"), 1u);
        // Empties what Sent counts, so the next tap is again number 1. The spend events are kept
        // elsewhere: the check further down still expects spends + 1.
        m_Analytics.clear();

        // The next failure shows none left; a tap on the prop button is reported, then does nothing, and the
        // other two still work.
        panel = Lose(controller, c.mode, 3);
        EXPECT_EQ(panel->PropNum->GetText(), "0");
        Press(panel->ReviveWithProp);
        EXPECT_EQ(Sent("FailPropReviveClick:3"), 1u);
        EXPECT_TRUE(panel->canClick);
        EXPECT_TRUE(panel->GetObject()->ActiveSelf());
        EXPECT_EQ(player.RevivePropCount(), 0);
        EXPECT_EQ(Spends().size(), spends + 1);
        // Refusing the video makes the revive run at once, which puts the game back in play before
        // the next mode.
        m_Ads->refuseRewarded = true;
        panel->OnReviveClick();
        StepSeconds(2);
        EXPECT_EQ(controller->CurState(), GameState::Start);
        m_Ads->refuseRewarded = false;
        m_Analytics.clear();
    }
}

TEST_F(EndFailure, ScreenshotShowsTheFailureCardWithItsButtons)
{
    engine::Screen::SetSize(540, 960);
    GameController* controller = OpenGame();
    CompletePanel* panel = Lose(controller, GameMode::Relax, 0);
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "mahjong-failure.png";
    engine::Presenter::SaveScreenshot(saved.string());
    std::cout << "screenshot: " << saved.string() << "\n";
    const int h = picture->Height();
    // 10 pixels in from each button's left edge, at mid-height: the button's own colour.
    struct Probe {
        const char* name;
        engine::Object* object;
        std::function<bool(engine::Color)> looks;
    };
    // The probes compare channels loosely instead of exact colours: retry passes when red leads
    // both green and blue by more than 0.3, so 0.9, 0.3, 0.2 passes and 0.9, 0.7, 0.2 does not.
    const Probe probes[] = {
        {"video revive", panel->Revive->GetObject(),
         [](engine::Color c) { return c.r > 0.8f && c.g > 0.5f && c.b < 0.3f; }},
        {"prop revive", panel->ReviveWithProp->GetObject(), [](engine::Color c) { return c.g > c.r + 0.15f; }},
        {"retry", panel->FailRetry->GetObject(), [](engine::Color c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; }},
        {"card", panel->FailObj.Get(), [](engine::Color c) { return c.r > 0.8f && c.g > 0.75f && c.b > 0.6f; }},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const auto corners = engine::RectTransform::Of(p.object)->WorldCorners();
        const int x = static_cast<int>(corners[0].x) + 10;
        // World y grows upwards and picture rows count down from the top, so the middle is
        // flipped: corners at 200 and 300 in a picture 960 high give 960 - 250 = 710.
        const int y = h - static_cast<int>((corners[0].y + corners[2].y) / 2);
        // Checked before PixelAt, so a button laid out off the picture is reported with its
        // coordinates.
        ASSERT_TRUE(x >= 0 && x < picture->Width() && y >= 0 && y < h) << x << "," << y;
        EXPECT_TRUE(p.looks(picture->PixelAt(x, y)));
    }
}

} // namespace
