/*
 * Books wins in the game scene and checks what the success screen does with them: stars, record
 * mark, progress strip, reward box, quest rows, store review, adverts and the hand-over to the
 * next level. The usual path writes level files, opens the scene, deals a level with its stored
 * board cleared, calls GameOver(true) and steps time until the star sequence has set canClick,
 * from when Next and the quest rows accept taps. Results are read from the panel itself and from
 * what the fixture recorded: sent events, opened panels, review calls and advert requests. Stored
 * stars decide whether a win is a first one or a replay, so they are saved before the win.
 */
#include "tests/game/screens/EndFixture.h"

#include "engine/render/Presenter.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/CompleteEventItem.h"
#include "game/screens/LevelProgressItem.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/TitleUp.h"

#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

using endtest::EndFixture;
using game::GameController;
using game::GameMode;
using game::NewCompletePanel;

class EndSuccess : public EndFixture {
protected:
    // Deals `level` afresh (a board left by an earlier booking would be resumed).
    void StartFresh(GameController* controller, GameMode mode, int level)
    {
        game::StoredPrefsUtil::SetString(GameController::GetHistoryPrefs(mode), "");
        controller->Load(mode, level);
    }

    // Starts `level` and books it won at once, with all the time left.
    void WinAtOnce(GameController* controller, GameMode mode, int level)
    {
        StartFresh(controller, mode, level);
        // The tiles need this time to land before the win is booked.
        StepSeconds(1.5f);
        controller->GameOver(true);
        // Long enough for the screen to be up, but well inside the star sequence: canClick is
        // still false here, and callers step about 4 s more to reach its end.
        StepSeconds(0.5f);
    }

    NewCompletePanel* Panel() const { return Screen<NewCompletePanel>(); }
};

TEST_F(EndSuccess, WonLevelAwardsItsStarsAndNextLoadsTheNextLevelOnce)
{
    WriteLevels("Relax", 2);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->IsShown());
    PlayOut(controller);
    // Kept to compare with the time the card prints once the sequence is over.
    const int used = controller->GetPassTime();
    StepSeconds(0.5f);
    ASSERT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->SuccessObj->ActiveSelf());
    // Level id 0 was won, and the panel holds 1, the same number the click event and the load
    // carry further down.
    EXPECT_EQ(panel->Level, 1);

    // Next is dead while the stars fly in.
    Press(panel->NextLevel);
    StepSeconds(0.5f);
    EXPECT_EQ(Sent("SuccessNextButtonClick"), 0u);
    StepSeconds(3.5f);
    ASSERT_TRUE(panel->canClick);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(panel->Stars.List[i]->Alpha(), 1.0f, 1e-4) << i;
        EXPECT_TRUE(panel->Stars.Effects[i]->ActiveSelf()) << i;
        const engine::Vector3 at = panel->Stars.List[i]->GetTransform()->LocalPosition();
        EXPECT_NEAR(at.x, panel->Stars.Home[i].x, 0.01f) << "star " << i << " came home";
    }
    EXPECT_EQ(panel->CurrentTimeText->GetText(), GameController::GetFormatTime(used));
    EXPECT_TRUE(panel->NewRecordObj->ActiveSelf()) << "a first win is the best time";
    EXPECT_TRUE(panel->ContinueText->GetObject()->ActiveSelf());
    EXPECT_TRUE(panel->FireworkObj->GetObject()->ActiveSelf()) << "the first burst comes 2 s after the show";
    EXPECT_EQ(VendorEvents("ShowSuccessPanel"),
              (std::vector<std::vector<std::string>>{{"level=0", "star=3", "day=1"}}));

    // The strip: the block 0..4, the level just won selected and, after its shake, marked done.
    const auto& strip = panel->LevelProgressList;
    ASSERT_EQ(strip.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip[i]->LevelText->GetText(), std::to_string(i + 1));
        EXPECT_EQ(strip[i]->SelectedObj->ActiveSelf(), i == 0);
        EXPECT_EQ(strip[i]->CompleteObj->ActiveSelf(), i == 0);
        // Id 4 is special as the fifth level of the block; for the other ids the data manager
        // decides.
        const bool special = i == 4 || game::DataManager::GetSpecialNum(i, GameMode::Relax) > 0;
        EXPECT_EQ(strip[i]->SpecialObj->ActiveSelf(), special);
    }
    EXPECT_TRUE(panel->RewardBoxObj->ActiveSelf());
    EXPECT_FALSE(panel->RewardEmptyObj->ActiveSelf());
    // Only one of the block's five levels has stars, so the box stays closed and no reward panel
    // opens.
    EXPECT_EQ(endtest::g_Opened.size(), 0u);

    // However fast Next is tapped, one next level loads; a new Relax level below the gate shows no advert.
    Press(panel->NextLevel);
    // Called directly, so this tap reaches the handler even if the button itself has stopped
    // taking presses.
    panel->OnNextLevelClick();
    Press(panel->NextLevel);
    StepSeconds(0.4f);
    EXPECT_EQ(Sent("SuccessNextButtonClick:1"), 1u);
    EXPECT_EQ(Sent("LoadLevel:1"), 1u);
    EXPECT_EQ(controller->LevelID(), 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->FireworkObj->GetObject()->ActiveSelf());
    EXPECT_EQ(m_Ads->CountExact("interstitial Level_Success"), 0u);
    StepSeconds(2);
    // Without an id the count covers both loads, level 0 and level 1. The extra two seconds would
    // bring out a second load that was merely delayed.
    EXPECT_EQ(Sent("LoadLevel:"), 2u);
}

TEST_F(EndSuccess, WinThatLiftsTheTitleDropsTheBanner)
{
    // A title holds until its star number is reached: with 8 stars the player is still A, and with
    // 11 the 10 of A is passed and B applies.
    m_Data->LoadTitle(R"([{"id":0,"title":"A","star":10},{"id":1,"title":"B","star":30}])");
    WriteLevels("Relax", 5);
    for (int id = 1; id < 5; ++id)
        m_Data->SaveStar(GameMode::Relax, id, 2);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    // Four levels with 2 stars make 8, and a win with all the time left adds 3.
    WinAtOnce(controller, GameMode::Relax, 0); // 8 stars before, 11 after
    StepSeconds(0.6f);
    EXPECT_TRUE(panel->TitleLevelUp->GetObject()->ActiveSelf());
    EXPECT_EQ(panel->TitleLevelUp->PreTitleText->GetText(), "A");
    EXPECT_EQ(panel->TitleLevelUp->CurTitleText->GetText(), "B");
}

TEST_F(EndSuccess, CardMakesRoomForTheDaysQuestsAndTakesItBackWhenTheyAreGone)
{
    WriteLevels("Relax", 2);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    WinAtOnce(controller, GameMode::Relax, 0);
    StepSeconds(4);
    game::CompleteEvent* events = panel->EventObj.Get();
    ASSERT_TRUE(events->hasEvents()) << "a fresh day has unfinished quests";
    EXPECT_TRUE(events->GetObject()->ActiveSelf());
    const float raised = panel->SuccessObj->GetTransform()->LocalPosition().y;
    EXPECT_GT(raised, 0);
    EXPECT_NEAR(raised, events->OffsetY(engine::RectTransform::Of(panel->GetObject())->Size().x), 0.5f);

    // Every row claimed or gone: the card slides back and the list fades out.
    events->eventList.clear();
    // The list was emptied behind the screen's back; this event makes the screen look at it again.
    game::EventManager::Instance().TriggerEvent(game::EventName::UI_UPDATE_FEAT_ITEM);
    StepSeconds(0.4f);
    EXPECT_NEAR(panel->SuccessObj->GetTransform()->LocalPosition().y, 0, 0.5f);
    EXPECT_FALSE(events->GetObject()->ActiveSelf());

    // A level loaded while the card slides back stops the slide with the screen.
    WinAtOnce(controller, GameMode::Relax, 0);
    StepSeconds(4);
    ASSERT_TRUE(events->hasEvents());
    events->eventList.clear();
    game::EventManager::Instance().TriggerEvent(game::EventName::UI_UPDATE_FEAT_ITEM);
    // The slide was over within 0.4 s above, so 0.1 s stops in the middle of it.
    StepSeconds(0.1f);
    const float sliding = panel->SuccessObj->GetTransform()->LocalPosition().y;
    // Proves the card is still on its way; at rest near 0, the comparison at the end would hold
    // even if nothing had been stopped.
    EXPECT_GT(sliding, 1);
    StartFresh(controller, GameMode::Relax, 1);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(panel->SuccessObj->GetTransform()->LocalPosition().y, sliding);
}

// A win of Relax level id 4 over stars on 0..3, so the block's box shakes open, with one Hero quest whose row
// leads to Hero. Returns on the frame the quest row has come in, before the box has shaken.
class EndSuccessRows : public EndSuccess {
protected:
    void SetUp() override
    {
        EndSuccess::SetUp();
        WriteLevels("Relax", 6);
        WriteLevels("Hero", 2);
        // The scene is opened once here, and the tests then win levels in it through m_Controller.
        m_Controller = OpenGame();
        for (int id = 0; id < 4; ++id)
            m_Data->SaveStar(GameMode::Relax, id, 3);
        // With the day's other quests removed, the first row is known to be the Hero one.
        m_Data->TaskDict.Clear();
        m_Data->TaskDict.Set(game::TaskType::HeroLevel, game::MahTask(game::TaskType::HeroLevel, 3));
    }

    game::CompleteEventItem* WinUntilTheRowIsIn(int level = 4)
    {
        WinAtOnce(m_Controller, GameMode::Relax, level);
        game::CompleteEvent* events = Panel()->EventObj.Get();
        // Goes frame by frame instead of waiting a fixed time, because the tests need the short
        // span between the row's arrival and the box's shake. The frame limit turns a row that
        // never comes into a failure instead of an endless loop.
        for (int frame = 0; frame < 200; ++frame) {
            if (!events->eventItemList.empty() && events->eventItemList[0]->GetObject()->ActiveInHierarchy())
                return events->eventItemList[0].Get();
            Step();
        }
        // ADD_FAILURE does not end the test, so callers must check the returned pointer before
        // using it.
        ADD_FAILURE() << "no quest row came in";
        return nullptr;
    }

    GameController* m_Controller = nullptr;
};

TEST_F(EndSuccessRows, ARowTakesNoTapsWhileTheStarsRunAndALevelLoadedMeanwhileStillOpensTheBlockReward)
{
    NewCompletePanel* panel = Panel();
    game::CompleteEventItem* row = WinUntilTheRowIsIn();
    ASSERT_TRUE(row && row->PlayBtn->GetObject()->ActiveInHierarchy());
    ASSERT_TRUE(endtest::g_Opened.empty()) << "the box has not shaken yet";
    // Pressed on the button itself, so the tap is turned down by the row's own handling and not by
    // something lying over it.
    row->PlayBtn->Press();
    Step();
    EXPECT_EQ(Sent("CompletePlayClick"), 0u);
    EXPECT_EQ(m_Controller->CurGameMode(), GameMode::Relax);
    EXPECT_TRUE(panel->IsShown());

    // A level loaded before the shake (as a tap would have) hides the screen and opens the reward at once, once.
    m_Controller->Load(GameMode::Hero, -100);
    // Leaving early must not cost the player the reward: the win of id 4 completed the block 0..4,
    // so the panel opens as the screen hides, without waiting for the shake.
    EXPECT_FALSE(panel->IsShown());
    ASSERT_EQ(OpenedCount(game::UIPath::CompleteRewardPanel), 1u);
    // Rewards are looked up by the block's end, which is 5 for ids 0 to 4.
    EXPECT_EQ(std::any_cast<std::vector<game::RewardInfo>>(endtest::g_Opened[0].params[0]),
              *game::RewardInfo::GetCompleteReward(5, GameMode::Relax));
    // Waits past the moment the shake would have opened the panel, to show that the cancelled
    // sequence does not open it again.
    StepSeconds(4);
    EXPECT_EQ(OpenedCount(game::UIPath::CompleteRewardPanel), 1u);
}

TEST_F(EndSuccessRows, ARowTakesTapsOnceTheStarsHaveEndedButNotDuringNextsFade)
{
    struct Case {
        const char* name;
        bool next; // Next is tapped first
    };
    const Case cases[] = {{"after the stars", false}, {"during Next's fade", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewCompletePanel* panel = Panel();
        // The first round wins id 5, which is alone in its block and leaves id 4 without stars.
        // The second round can then win id 4 for the first time, with id 5 as the level Next
        // loads.
        game::CompleteEventItem* row = WinUntilTheRowIsIn(c.next ? 4 : 5);
        ASSERT_TRUE(row);
        StepSeconds(4);
        ASSERT_TRUE(panel->canClick);
        // Drops what was sent so far, so the counts below belong to this round only.
        m_Analytics.clear();
        if (c.next)
            Press(panel->NextLevel);
        row->PlayBtn->Press();
        StepSeconds(0.5f);
        EXPECT_EQ(Sent("CompletePlayClick"), c.next ? 0u : 1u);
        EXPECT_EQ(m_Controller->CurGameMode(), c.next ? GameMode::Relax : GameMode::Hero);
        // A Hero level reports its load under another name, so the sum of both shows that exactly
        // one level was loaded, whichever way was taken.
        EXPECT_EQ(Sent("LoadLevel:") + Sent("LoadHeroLevel:"), 1u) << "one level loads";
        EXPECT_EQ(Sent("LoadLevel:5"), c.next ? 1u : 0u);
        // Lets the level just loaded come in before the next round replaces it.
        StepSeconds(1.5f);
    }
}

TEST_F(EndSuccess, LevelLoadedDuringTheEntranceLeavesTheScreenHidden)
{
    WriteLevels("Relax", 3);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    WinAtOnce(controller, GameMode::Relax, 0);
    ASSERT_TRUE(panel->IsShown());
    StartFresh(controller, GameMode::Relax, 2); // a quest row's Play button does this
    // Longer than the whole entrance, so a sequence still running would have set canClick by now.
    StepSeconds(5);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->canClick);
    EXPECT_FALSE(panel->TitleLevelUp->IsShowing());
}

TEST_F(EndSuccess, ScreenDestroyedBeforeTheHandOffIsSkipped)
{
    WriteLevels("Relax", 2);
    GameController* controller = OpenGame();
    engine::Object::Destroy(Panel()->GetObject());
    Step();
    // The controller's reference turns empty once the object is destroyed, and that is how the win
    // below finds no screen to show.
    EXPECT_FALSE(controller->NewCompletePanel);
    engine::LogCapture log;
    WinAtOnce(controller, GameMode::Relax, 0);
    EXPECT_TRUE(log.Contains("no success screen"));
    EXPECT_FALSE(controller->isCompleteShow());
    // Play goes on without the screen: the next level still loads.
    StartFresh(controller, GameMode::Relax, 1);
    EXPECT_EQ(controller->LevelID(), 1);
}

TEST_F(EndSuccess, RecordMarkOnlyForANewBestTimeAndNoStarsOnATimedOutWin)
{
    WriteLevels("Relax", 1, 2); // 200 ticks: 4 s
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    struct Play {
        float seconds;
        bool record;
        int stars;
    };
    // The limit is 4 s. One second is the first time and so a record; 2 s is slower and earns 2
    // stars; 0.5 s beats the 1 s; 4.5 s is past the limit, so it earns no stars and sets no
    // record.
    const Play plays[] = {{1, true, 3}, {2, false, 2}, {0.5f, true, 3}, {4.5f, false, 0}};
    for (const Play& play : plays) {
        SCOPED_TRACE(play.seconds);
        StartFresh(controller, GameMode::Relax, 0);
        StepSeconds(1.5f);
        // No tile is played here, so the clock is started by hand; otherwise the win would be
        // booked with all the time left.
        controller->StartTimer(true);
        StepSeconds(play.seconds);
        controller->GameOver(true);
        StepSeconds(0.5f + 4);
        ASSERT_TRUE(panel->IsShown());
        EXPECT_EQ(panel->NewRecordObj->ActiveSelf(), play.record);
        EXPECT_TRUE(panel->canClick) << "the sequence ends whatever the stars";
        // Stars and bursts are counted apart, since a star not earned must show neither its
        // picture nor its effect.
        int shown = 0, bursts = 0;
        for (size_t i = 0; i < 3; ++i) {
            shown += panel->Stars.List[i]->Alpha() > 0.99f;
            bursts += panel->Stars.Effects[i]->ActiveSelf();
        }
        EXPECT_EQ(shown, play.stars);
        EXPECT_EQ(bursts, play.stars);
    }
}

struct BoxCase {
    const char* name;
    std::vector<int> starred; // levels with stars before the win
    int won;
    bool shakes;
    // True when the block was already full before the win, so the box is shown empty from the
    // start and does not shake.
    bool emptyBox;
};

class EndSuccessBox : public EndSuccess, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EndSuccessBox, BlockRewardBoxFollowsTheStarsOfItsBlock)
{
    const BoxCase& c = GetParam();
    WriteLevels("Relax", 10);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    for (int id : c.starred)
        m_Data->SaveStar(GameMode::Relax, id, 3);
    WinAtOnce(controller, GameMode::Relax, c.won);
    ASSERT_TRUE(panel->IsShown());
    engine::Transform* box = panel->RewardBoxObj->GetTransform();
    // The shake moves the box sideways and ends, so the largest distance from this place is
    // gathered over the frames; a look at the end alone could miss it.
    const float home = box->LocalPosition().x;
    float swing = 0;
    for (int frame = 0; frame < 250; ++frame) {
        Step();
        swing = std::max(swing, std::abs(box->LocalPosition().x - home));
    }
    EXPECT_EQ(swing > 5, c.shakes) << swing;
    EXPECT_EQ(panel->RewardEmptyObj->ActiveSelf(), c.shakes || c.emptyBox);
    EXPECT_EQ(panel->RewardBoxObj->ActiveSelf(), !c.shakes && !c.emptyBox);
    if (c.shakes) {
        ASSERT_EQ(endtest::g_Opened.size(), 1u);
        EXPECT_EQ(endtest::g_Opened[0].path, game::UIPath::CompleteRewardPanel);
        ASSERT_EQ(endtest::g_Opened[0].params.size(), 1u);
        // Integer division finds the block: id 7 gives (7 / 5 + 1) * 5 = 10 and id 4 gives 5.
        const int blockEnd = (c.won / 5 + 1) * 5;
        EXPECT_EQ(std::any_cast<std::vector<game::RewardInfo>>(endtest::g_Opened[0].params[0]),
                  *game::RewardInfo::GetCompleteReward(blockEnd, GameMode::Relax));
    } else {
        EXPECT_TRUE(endtest::g_Opened.empty());
    }
    EXPECT_TRUE(panel->canClick);
}

// The second case fills the block 5..9 from its middle while 0..4 has no stars, so only the won
// level's own block counts. In the last case ids 2 and 4 are still without stars.
const BoxCase kBoxCases[] = {
    {"first win that fills the block", {0, 1, 2, 3}, 4, true, false},
    {"first win that fills the second block", {5, 6, 8, 9}, 7, true, false},
    {"replay in a full block", {0, 1, 2, 3, 4}, 2, false, true},
    {"block with a level without stars", {0, 1}, 3, false, false},
};
// Test names allow only letters, digits and underscores, so the index is used instead of the
// case's name with its spaces.
INSTANTIATE_TEST_SUITE_P(Cases, EndSuccessBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

struct ReviewCase {
    const char* name;
    GameMode mode;
    bool replay;
    bool flag;
    platform::ReviewErrorCode requestAnswer;
    // A request is made at the win, a launch follows on Next, and the event is sent only with a
    // launch; a refused request therefore counts 1, 0, 0.
    int requests, launches, shownEvents;
};

class EndSuccessReview : public EndSuccess, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(EndSuccessReview, StoreReviewOnlyOnTheFirstWinOfRelaxLevelFive)
{
    const ReviewCase& c = GetParam();
    // Only the switched-off case sets a value; the others run with none, which leaves the review
    // on.
    if (!c.flag)
        SetRemote({{"mahjong_review_show_state", "false"}});
    // NoError lets the request succeed, so one call serves all cases.
    m_Review->FailRequests(c.requestAnswer);
    WriteLevels("Relax", 6);
    WriteLevels("Combo", 6);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    // Stars already on id 4 turn the coming win into a replay.
    if (c.replay)
        m_Data->SaveStar(c.mode, 4, 3);
    engine::LogCapture log;
    WinAtOnce(controller, c.mode, 4);
    StepSeconds(4);
    ASSERT_TRUE(panel->canClick);
    EXPECT_EQ(m_Review->Requests(), c.requests);
    EXPECT_EQ(m_Review->Launches(), 0) << "the launch waits for Next";
    panel->OnNextLevelClick();
    StepSeconds(0.5f);
    EXPECT_EQ(m_Review->Launches(), c.launches);
    EXPECT_EQ(VendorEvents("ShowReviewDialog").size(), static_cast<size_t>(c.shownEvents));
    // Holds in all cases: the information is used up by the launch or was never obtained.
    EXPECT_FALSE(panel->playReviewInfo) << "the review information serves one launch";
    if (c.requestAnswer != platform::ReviewErrorCode::NoError) {
        EXPECT_TRUE(log.Contains(platform::ReviewErrorName(c.requestAnswer)));
    }
}

const ReviewCase kReviewCases[] = {
    {"first Relax win of level id 4", GameMode::Relax, false, true, platform::ReviewErrorCode::NoError, 1, 1, 1},
    {"the same win in Combo", GameMode::Combo, false, true, platform::ReviewErrorCode::NoError, 0, 0, 0},
    {"a replay", GameMode::Relax, true, true, platform::ReviewErrorCode::NoError, 0, 0, 0},
    {"review flag off", GameMode::Relax, false, false, platform::ReviewErrorCode::NoError, 0, 0, 0},
    {"the store refuses the request", GameMode::Relax, false, true, platform::ReviewErrorCode::NetworkError, 1, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, EndSuccessReview, ::testing::ValuesIn(kReviewCases),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

struct LeaveCase {
    const char* name;
    int won;
    bool promotion;
    bool doubled;     // the block reward was doubled by a video
    bool adShows;     // the back end shows the interstitial
    int prompts, interstitials;
    float loadAfter;  // seconds after Next when the next level has loaded
};

class EndSuccessLeave : public EndSuccess, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EndSuccessLeave, NextShowsTheCrossPromotionOrAnInterstitialBeforeTheNextLevel)
{
    const LeaveCase& c = GetParam();
    // Has to be in place before Next is tapped, as it is then that the promotion is chosen or
    // passed over.
    if (!c.promotion)
        SetRemote({{"mahjong_dralix_promption", "false"}});
    m_Ads->interstitialShows = c.adShows;
    WriteLevels("Relax", 9);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    WinAtOnce(controller, GameMode::Relax, c.won);
    StepSeconds(4);
    ASSERT_TRUE(panel->canClick);
    // Marks the reward as doubled, after which Next shows neither the promotion nor an
    // interstitial.
    if (c.doubled)
        controller->CompleteNoInter();
    panel->OnNextLevelClick();
    // Checked before any time is stepped: the dialog or the advert request comes with the tap
    // itself, ahead of the load.
    EXPECT_EQ(OpenedCount(game::UIPath::PromptDialog), static_cast<size_t>(c.prompts));
    EXPECT_EQ(m_Ads->CountExact("interstitial Level_Success"), static_cast<size_t>(c.interstitials));
    // The two waits bracket the load: for 0.3 the screen is still up at 0.2 s and gone by 0.35 s;
    // for 0.8 the marks are 0.7 s and 0.85 s.
    StepSeconds(c.loadAfter - 0.1f);
    EXPECT_TRUE(panel->IsShown()) << "not loaded yet";
    StepSeconds(0.15f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(controller->LevelID(), c.won + 1);
}

// Winning id 5 makes 6 the next level, where the promotion takes the advert's place; winning id 6
// leads to 7, where an interstitial is asked for. One that shows delays the load by half a second.
const LeaveCase kLeaveCases[] = {
    {"next level id 6 offers the other game", 5, true, false, false, 1, 0, 0.3f},
    {"promotion off asks for the interstitial", 5, false, false, false, 0, 1, 0.3f},
    {"after a doubled reward neither", 5, true, true, true, 0, 0, 0.3f},
    {"a shown interstitial holds the level back", 6, true, false, true, 0, 1, 0.8f},
    {"an interstitial that does not show changes nothing", 6, true, false, false, 0, 1, 0.3f},
};
INSTANTIATE_TEST_SUITE_P(Cases, EndSuccessLeave, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

TEST_F(EndSuccess, FirstDayWinsCountTowardTheirEventOnce)
{
    // With the threshold at 2, the win of id 1 is the second and sends the event; the third win
    // must not send it again.
    SetRemote({{"mahjong_aeo_first_day_level", "2"}});
    WriteLevels("Relax", 4);
    GameController* controller = OpenGame();
    for (int level = 0; level < 3; ++level) {
        WinAtOnce(controller, GameMode::Relax, level);
        EXPECT_EQ(game::PlayerDataModule::Instance().FirstDayLevel(), level + 1);
        EXPECT_EQ(VendorEvents("aeo_first_day_level").size(), level >= 1 ? 1u : 0u) << level;
    }
    EXPECT_EQ(game::PlayerDataModule::Instance().LevelInterval(), 3);
}

// Pixel of a rect in the offscreen picture: its centre, or `inset` pixels in from its left edge at mid-height.
std::pair<int, int> PixelOf(const engine::Object* object, int height, int inset = -1)
{
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    const auto corners = engine::RectTransform::Of(const_cast<engine::Object*>(object))->WorldCorners();
    const float x = inset < 0 ? (corners[0].x + corners[2].x) / 2 : corners[0].x + inset;
    // World y grows upwards while picture rows count from the top: in a picture 960 high, a centre
    // at y 700 is row 260.
    return {static_cast<int>(x), height - static_cast<int>((corners[0].y + corners[2].y) / 2)};
}

TEST_F(EndSuccess, ScreenshotShowsTheCardWithStarsStripBoxAndNext)
{
    // Half the reference size of 1080 by 1920 on each side, so the layout keeps its proportions.
    engine::Screen::SetSize(540, 960);
    WriteLevels("Relax", 2);
    GameController* controller = OpenGame();
    NewCompletePanel* panel = Panel();
    WinAtOnce(controller, GameMode::Relax, 0);
    StepSeconds(4);
    panel->continueSeq.Kill();
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    // Written for a person to look at; the checks below use the picture in memory.
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "mahjong-success.png";
    engine::Presenter::SaveScreenshot(saved.string());
    std::cout << "screenshot: " << saved.string() << "\n";
    const int h = picture->Height();
    struct Probe {
        const char* name;
        const engine::Object* object;
        int inset;
        std::function<bool(engine::Color)> looks;
    };
    // Colours are tested as loose ranges, which tolerate shading. The button and the card are
    // probed near their left edge, since what lies on them could cover the centre.
    const Probe probes[] = {
        {"middle star", panel->Stars.List[1]->GetObject(), -1,
         [](engine::Color c) { return c.r > 0.85f && c.g > 0.55f && c.b < 0.45f; }},
        {"Next button", panel->NextLevel->GetObject(), 10,
         [](engine::Color c) { return c.g > c.r + 0.15f && c.g > c.b; }},
        {"card", panel->SuccessObj.Get(), 10, [](engine::Color c) { return c.r > 0.8f && c.g > 0.75f && c.b > 0.6f; }},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const auto [x, y] = PixelOf(p.object, h, p.inset);
        // The point must lie inside the picture before PixelAt reads it, so a misplaced object
        // fails with its coordinates.
        ASSERT_TRUE(x >= 0 && x < picture->Width() && y >= 0 && y < h) << x << "," << y;
        EXPECT_TRUE(p.looks(picture->PixelAt(x, y)));
    }
    // The box at the end of the strip is drawn (not the card's plain colour), and the scene around the card is dimmed.
    auto [bx, by] = PixelOf(panel->RewardBoxObj.Get(), h);
    const engine::Color box = picture->PixelAt(bx, by);
    EXPECT_FALSE(box.r > 0.9f && box.g > 0.88f && box.b > 0.78f) << "the box is drawn over the card";
    // A point close to the picture's corner, outside the card; full white would sum to 3, so a sum
    // below 1 means dark.
    const engine::Color corner = picture->PixelAt(4, 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 1.0f) << "the scene is dimmed";
}

} // namespace
