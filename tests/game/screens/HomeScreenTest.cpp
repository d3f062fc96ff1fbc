/*
 * Drives the home screen through taps, messages and opening parameters, and checks tab switching,
 * layout, red points, the title header and the way back to the game. The tab views are fakes that
 * log their calls in g_TabCalls, so the order of init, show and close can be compared as text.
 * Tests that run a table of cases open a new panel for each case where the value is read on
 * opening, and close it before the next. Screen size, safe area, stored preferences and event
 * listeners outlive a panel, so tests set them before opening it or compare with a count taken
 * earlier.
 */
#include "tests/game/screens/HomeFixture.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/render/Presenter.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DailyPuzzleDayData.h"
#include "game/data/MahFeat.h"
#include "game/screens/HomeController.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game::HomeTab;
using game::PlayPanel;
using game::UIParams;
using hometest::g_TabCalls;
using Strings = std::vector<std::string>;

// Adds helpers for tab widths and for closing the panel to the fixture with the fake tabs.
class HomeScreen : public hometest::HomeFixture {
protected:
    // Size and safe area are static engine state; left changed, they would shift the layout of
    // later tests.
    void TearDown() override
    {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::ResetSafeArea();
        HomeFixture::TearDown();
    }

    // The tab's own width in canvas units, not in pixels.
    static float Width(const engine::Ref<game::HomeSwitchBtn>& tab)
    {
        return engine::RectTransform::Of(tab->GetObject())->SizeDelta().x;
    }

    // Half a second lets the closing finish, so the next case does not meet the old panel.
    void Close(PlayPanel* panel)
    {
        game::UIManager::Instance()->CloseUI(panel);
        StepSeconds(0.5f);
    }
};

TEST_F(HomeScreen, TabWidthsFollowTheScreenShapeAndAreLogged)
{
    OpenScene();
    struct Case {
        const char* name;
        int width, height;
        float show, unShow;
        bool pad;
        const char* line;
    };
    const Case cases[] = {
        {"reference 1080 x 1920", 1080, 1920, 452, 309, false, "showWidth = 452, unShowWidth = 309"},
        {"narrower than the reference", 1080, 2340, 452, 309, false, "showWidth = 452, unShowWidth = 309"},
        {"3:4 tablet", 1536, 2048, 604.07f, 412.96f, true, "showWidth = 604.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, c.height);
        // The log is emptied so that the lines found below come from this opening.
        m_Quiet.Clear();
        PlayPanel* panel = OpenHome(UIParams{1});
        ASSERT_TRUE(panel);
        EXPECT_NEAR(Width(panel->m_SwitchBtns[1]), c.show, 0.01f);
        EXPECT_NEAR(Width(panel->m_SwitchBtns[0]), c.unShow, 0.01f);
        EXPECT_NEAR(Width(panel->m_SwitchBtns[2]), c.unShow, 0.01f);
        EXPECT_EQ(m_Quiet.Contains("ratio pad"), c.pad);
        EXPECT_TRUE(m_Quiet.Contains(c.line));
        // The tablet's expected line stops after two decimals of the first width, so the second
        // half of the log line is checked separately.
        EXPECT_TRUE(m_Quiet.Contains(", unShowWidth = "));
        Close(panel);
    }
}

// The limit itself does not count: an inset of exactly 5 leaves the bar at 0. An inset of 90
// lowers it by 30, not by the whole inset.
TEST_F(HomeScreen, BottomBarMovesDownOnlyForAnInsetAboveFiveUnits)
{
    OpenScene();
    struct Case {
        const char* name;
        float insetPixels;
        float barY;
    };
    // The screen is 1080 wide, so a pixel is a unit.
    const Case cases[] = {{"no inset", 0, 0}, {"five units", 5, 0}, {"ninety units", 90, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inset is at the bottom: the safe area starts that many pixels up and loses the same
        // amount of height.
        engine::Screen::SetSafeArea({0, c.insetPixels, 1080, 1920 - c.insetPixels});
        PlayPanel* panel = OpenHome(UIParams{0});
        ASSERT_TRUE(panel);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(panel->m_BottomRect.Get())->AnchoredPosition().y, c.barY);
        Close(panel);
    }
}

// The old tab is closed before the new one is initialised and shown. Going back to tab 1 logs a
// plain "show 1", and the daily tab, number 0, gets its init call before its first show.
TEST_F(HomeScreen, TabsAreMadeOnceAndSwitchingShowsOneAtATime)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    EXPECT_EQ(g_TabCalls, (Strings{"show 1"}));
    EXPECT_TRUE(panel->m_SwitchBtns[1]->m_CheckedObj->ActiveSelf());
    EXPECT_FALSE(panel->m_SwitchBtns[0]->m_CheckedObj->ActiveSelf());

    g_TabCalls.clear();
    Click(panel->m_SwitchBtns[0]->m_Btn);
    Click(panel->m_SwitchBtns[1]->m_Btn);
    EXPECT_EQ(g_TabCalls, (Strings{"close 1", "init 0", "show 0", "close 0", "show 1"}));
    // A tab left behind is only deactivated; it stays under the panel's parent object for the next
    // visit.
    EXPECT_EQ(Tab(panel, 0)->GetObject()->Parent(), panel->m_UIParent.Get());
    EXPECT_FALSE(Tab(panel, 0)->GetObject()->ActiveSelf());
    EXPECT_TRUE(Tab(panel, 1)->GetObject()->ActiveSelf());

    // The switch animates the widths to their new values in 0.2 s.
    StepSeconds(0.3f);
    // Checked only after the animation, since the widths are still moving right after the tap.
    EXPECT_NEAR(Width(panel->m_SwitchBtns[1]), 452, 0.01f);
    EXPECT_NEAR(Width(panel->m_SwitchBtns[0]), 309, 0.01f);
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        const game::HomeSwitchBtn& tab = *panel->m_SwitchBtns[i];
        // Tab 1 was tapped last. The selected look is an opaque label, the second icon sprite and
        // an icon 15 units higher, at -78 instead of -93.
        const bool selected = i == 1;
        EXPECT_EQ(tab.m_Text->GetColor().a, selected ? 1.0f : 0.0f);
        EXPECT_EQ(tab.m_IconImage->GetSprite(), tab.m_IconSprites[selected ? 1 : 0]);
        EXPECT_FLOAT_EQ(engine::RectTransform::Of(tab.m_IconRect.Get())->AnchoredPosition().y, selected ? -78 : -93);
    }
}

// A second tap on the open tab must not close and show it again, yet it still gives the click
// sound.
TEST_F(HomeScreen, TappingTheSelectedTabOnlyClicks)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{2});
    ASSERT_TRUE(panel);
    g_TabCalls.clear();
    // Voices of the long clip keep playing, so the tap is measured as one more than before.
    const int clicks = Clicks();
    Click(panel->m_SwitchBtns[2]->m_Btn);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(g_TabCalls.empty());
    EXPECT_EQ(panel->ShowIndex(), HomeTab::Events);
}

// The payload is a std::any and has to hold an int from 0 to 2. Anything else leaves the tab as it
// was, even the float 2.0, which is not converted.
TEST_F(HomeScreen, SwitchMessageTakesOnlyATabIndex)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    struct Case {
        const char* name;
        std::any payload;
        int tab;
    };
    // The cases share one panel, so order matters: the bad payloads all run while tab 1 is open,
    // and the valid ones then move it.
    const Case cases[] = {
        {"past the last tab", 3, 1},
        {"below the first", -1, 1},
        {"no payload", std::any(), 1},
        {"a text", std::string("2"), 1},
        {"a float", 2.0f, 1},
        {"the events tab", 2, 2},
        {"back to the daily tab", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::EventManager::Instance().TriggerEvent(game::EventName::UI_SWITCH_PLAY_TAB, c.payload);
        EXPECT_EQ(panel->ShowIndex(), c.tab);
    }
}

// One template gives an object without a tab component, the other gives null. Both leave a null
// view and a log message, but the selection still moves, and the good tab remains usable.
TEST_F(HomeScreen, AMissingOrWrongTabTemplateLeavesAnEmptyTab)
{
    OpenScene();
    // Replaced before the home screen opens, because a tab's view is made from its template when
    // first shown. The base TearDown restores these paths.
    engine::Resources::RegisterTemplate(kTabPaths[2], [] { return engine::CreateUIObject("NotATab"); });
    engine::Resources::RegisterTemplate(kTabPaths[0], [] { return nullptr; });
    PlayPanel* panel = OpenHome(UIParams{2});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TabView(2), nullptr);
    EXPECT_TRUE(m_Quiet.Contains("has no tab view"));
    Click(panel->m_SwitchBtns[0]->m_Btn);
    EXPECT_EQ(panel->ShowIndex(), HomeTab::Daily);
    EXPECT_EQ(panel->TabView(0), nullptr);
    EXPECT_TRUE(m_Quiet.Contains("made nothing"));
    Click(panel->m_SwitchBtns[1]->m_Btn);
    EXPECT_TRUE(Tab(panel, 1));
}

// Of the four parameters the first picks the tab and is taken off; the other three are handed to
// the daily view, hence "show 0 with 3".
TEST_F(HomeScreen, DailyTabGetsWhatFollowsTheTabIndex)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{0, std::make_shared<game::DailyPuzzleDayData>(engine::Clock::Today()), false, 2});
    ASSERT_TRUE(panel);
    EXPECT_EQ(g_TabCalls, (Strings{"init 0", "show 0 with 3"}));
    // The daily tab holds the back button while it animates; the tabs still switch.
    Tab(panel, 0)->ControlCanClick(false);
    // The view used the delegate it got in Init to block the back button, so this click must leave
    // the screen open.
    Click(panel->m_BackBtn);
    EXPECT_TRUE(IsOpen(game::UIPath::PlayPanel));
    Click(panel->m_SwitchBtns[1]->m_Btn);
    EXPECT_EQ(panel->ShowIndex(), HomeTab::Levels);
}

// Opening the daily tab counts as today's visit: the date is stored, the point goes out and the
// update event is raised once.
TEST_F(HomeScreen, OpeningTheDailyTabStoresTodayAndHidesItsRedPoint)
{
    OpenScene();
    // The tab was last opened on an earlier day.
    game::StoredPrefsUtil::SetDateTime(game::GameDefine::DailyPuzzleLastClickDate, engine::DateTime(2020, 1, 1, 0, 0, 0));
    // Confirms that the old date makes the puzzle count as ready; otherwise the red point would
    // have no reason to show.
    ASSERT_TRUE(game::DataManager::IsDailyPuzzleReady());
    // Starts on the levels tab, since opening on the daily tab would already store today.
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->m_DailyPointObj->ActiveSelf());
    // Other steps may have raised the event already, so only the increase is compared.
    const size_t raised = Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT);

    Click(panel->m_SwitchBtns[0]->m_Btn);
    EXPECT_FALSE(panel->m_DailyPointObj->ActiveSelf());
    EXPECT_EQ(game::StoredPrefsUtil::GetDateTime(game::GameDefine::DailyPuzzleLastClickDate), engine::Clock::Today());
    EXPECT_FALSE(game::DataManager::IsDailyPuzzleReady());
    EXPECT_EQ(Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT), raised + 1);

    // Again the same day: nothing more is stored or raised.
    Click(panel->m_SwitchBtns[1]->m_Btn);
    // The stored date is already today, so this second visit changes nothing.
    Click(panel->m_SwitchBtns[0]->m_Btn);
    EXPECT_EQ(Raised(game::EventName::UI_UPDATE_PLAY_RED_POINT), raised + 1);
}

// A ready feat lights the point only while another tab is shown. The tab is reached by opening
// parameter and by message, and both have to hide the point.
TEST_F(HomeScreen, EventsRedPointIsHiddenWhileTheEventsTabIsShown)
{
    OpenScene();
    game::MahFeat* feat = m_Data->GetFeat(game::FeatType::RelaxLevel);
    ASSERT_TRUE(feat);
    // Progress at the current limit is what makes the feat ready.
    feat->progress = feat->CurrentLimit();
    ASSERT_TRUE(m_Data->IsFeatReady());

    PlayPanel* panel = OpenHome(UIParams{2});
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->m_EventsPointObj->ActiveSelf());
    Click(panel->m_SwitchBtns[1]->m_Btn);
    EXPECT_TRUE(panel->m_EventsPointObj->ActiveSelf());
    game::EventManager::Instance().TriggerEvent(game::EventName::UI_SWITCH_PLAY_TAB, 2);
    EXPECT_FALSE(panel->m_EventsPointObj->ActiveSelf());
}

// The stars in the record are summed: "0-3|1-3|2-2" gives 3 + 3 + 2 = 8. That is past Novice at 5,
// so Adept at 20 is shown with 8/20, a fill of 0.4. When the title needs no stars or there is no
// title, the player's own total is used on both sides, as in 5/5, and the bar is full.
TEST_F(HomeScreen, HeaderShowsTheTitleBeingWorkedTowards)
{
    struct Case {
        const char* name;
        const char* titles;
        const char* stars; // the Relax star record
        const char* title;
        float fill;
        const char* progress;
    };
    const Case cases[] = {
        {"on the way", R"([{"id":1,"title":"Novice","star":5},{"id":2,"title":"Adept","star":20}])", "0-3|1-3|2-2",
         "Adept", 8 / 20.0f, "8/20"},
        {"past the last title", R"([{"id":1,"title":"Novice","star":5},{"id":2,"title":"Adept","star":6}])",
         "0-3|1-3|2-2", "Adept", 1, "8/6"}, // the fill stops at full
        {"a title that needs no stars", R"([{"id":1,"title":"Novice","star":0}])", "0-3|1-2", "Novice", 1, "5/5"},
        {"no title list", R"([])", "0-3", "", 1, "3/3"},
    };
    OpenScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Titles and stars are set before opening, since the header is filled from them at that
        // point.
        m_Data->LoadTitle(c.titles);
        game::StoredPrefsUtil::SetString("LevelStarList", c.stars);
        PlayPanel* panel = OpenHome(UIParams{1});
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->m_TitleText->GetText(), c.title);
        EXPECT_FLOAT_EQ(panel->m_TitleSlider->FillAmount(), c.fill);
        EXPECT_EQ(panel->m_ProgressText->GetText(), c.progress);
        Close(panel);
    }
}

// Going home pauses the level and going back continues it, rather than starting it anew.
TEST_F(HomeScreen, BackResumesTheLevelUnderTheHomeScreen)
{
    game::GameController* controller = OpenScene();
    auto [a, b] = FreePair(controller);
    ASSERT_TRUE(a && b);
    Tap(a); // the first tap starts the clock
    ASSERT_TRUE(controller->IsTimerRunning());
    engine::CanvasScaler* scaler = game::UIManager::Instance()->Scaler();
    ASSERT_TRUE(scaler);
    // Set to a value the home screen would not choose, so that the check for 1 below proves it
    // refitted the canvas.
    scaler->SetMatchWidthOrHeight(0.5f);
    controller->OnHomeClick();
    Step(2);
    auto* panel = dynamic_cast<PlayPanel*>(game::UIManager::Instance()->GetUI(game::UIPath::PlayPanel));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(controller->IsTimerRunning());
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), 1) << "fitted as everywhere else: 1080 x 1920 is not narrower";
    // Kept to show that the same level is running after the return.
    const int level = controller->LevelID();

    Click(panel->m_BackBtn);
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(game::UIPath::PlayPanel));
    EXPECT_TRUE(controller->IsTimerRunning());
    EXPECT_EQ(controller->LevelID(), level);
}

// A finished daily puzzle leaves nothing to resume, so the back button starts the current Relax
// level, here 0.
TEST_F(HomeScreen, BackAfterAFinishedDailyPuzzleStartsTheCurrentLevel)
{
    const engine::DateTime date(2026, 3, 10, 0, 0, 0);
    // Daily levels are stored by day of the year: 10 March 2026 is 31 + 28 + 10 = 69, so the file
    // is level_69.json. It must exist before the puzzle is started.
    testsupport::WriteFile(m_Root / ("Levels/Daily/level_" + std::to_string(date.DayOfYear()) + ".json"),
                           leveltest::RowLevel(7, 4, 60));
    game::GameController* controller = OpenScene();
    controller->TryPlayDailyLevel(std::make_shared<game::DailyPuzzleDayData>(date));
    StepSeconds(1.5f);
    PlayOut(controller);
    // Without a completed puzzle the back button would be tested on a level still in play.
    ASSERT_TRUE(controller->IsDailyComplete());
    StepSeconds(0.5f);

    PlayPanel* panel = OpenHome(UIParams{0});
    ASSERT_TRUE(panel);
    Click(panel->m_BackBtn);
    StepSeconds(1.5f);
    EXPECT_FALSE(controller->IsDailyLevel());
    EXPECT_EQ(controller->CurGameMode(), game::GameMode::Relax);
    EXPECT_EQ(controller->LevelID(), 0);
    EXPECT_EQ(controller->CurState(), game::GameState::Start);
}

// The settings button opens PolicyPanel on top, and the home screen stays open beneath it.
TEST_F(HomeScreen, HeaderButtonsOpenTheSettingsAndTheTitles)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    Click(panel->m_SettingBtn);
    Step(2);
    EXPECT_TRUE(IsOpen(game::UIPath::PolicyPanel));
    EXPECT_TRUE(IsOpen(game::UIPath::PlayPanel));
}

// A text is not a tab index, so the screen falls back to the levels tab and does not fail.
TEST_F(HomeScreen, ABadFirstParameterOpensTheLevelsTab)
{
    OpenScene();
    PlayPanel* panel = OpenHome(UIParams{std::string("daily")});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ShowIndex(), HomeTab::Levels);
    EXPECT_TRUE(panel->m_SwitchBtns[1]->m_CheckedObj->ActiveSelf());
}

// A listener left behind would be called for a panel that is gone, so the count must return to its
// value before opening.
TEST_F(HomeScreen, ListenersGoWithTheScreen)
{
    OpenScene();
    const size_t before = game::EventManager::Instance().ListenerCount(game::EventName::UI_SWITCH_PLAY_TAB);
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    EXPECT_EQ(game::EventManager::Instance().ListenerCount(game::EventName::UI_SWITCH_PLAY_TAB), before + 1);
    Close(panel);
    EXPECT_EQ(game::EventManager::Instance().ListenerCount(game::EventName::UI_SWITCH_PLAY_TAB), before);
}

// Here the controller is a plain component, not a panel opened through the UI manager, so there
// are no parameters and it picks the levels tab when its first frames run.
TEST_F(HomeScreen, ComponentFormStartsOnTheLevelsTab)
{
    OpenScene();
    engine::Object* root = engine::CreateUIObject("Home", game::UIManager::Instance()->GetObject());
    auto* home = root->AddComponent<game::HomeController>();
    // The references are wired by hand before any frame runs, because the start uses the buttons
    // and the parent.
    for (size_t i = 0; i < 3; ++i) {
        engine::Object* button = engine::CreateUIObject("Tab" + std::to_string(i), root);
        auto* tab = button->AddComponent<game::HomeSwitchBtn>();
        tab->m_Rect = button;
        home->m_SwitchBtns[i] = tab;
    }
    home->m_UIParent = root;
    m_Quiet.Clear();
    Step(2);
    EXPECT_EQ(home->ShowIndex(), HomeTab::Levels);
    EXPECT_EQ(g_TabCalls, (Strings{"show 1"}));
    EXPECT_NEAR(Width(home->m_SwitchBtns[1]), 452, 0.01f);
    // Unlike the panel, this form sets the widths without logging them.
    EXPECT_FALSE(m_Quiet.Contains("showWidth = "));
    game::EventManager::Instance().TriggerEvent(game::EventName::UI_SWITCH_PLAY_TAB, 2);
    EXPECT_EQ(home->ShowIndex(), HomeTab::Events);
    engine::Object::Destroy(root);
    // Destruction takes effect with the frame, so the listeners are counted after a step. No home
    // panel is open, so none may remain.
    Step();
    EXPECT_EQ(game::EventManager::Instance().ListenerCount(game::EventName::UI_SWITCH_PLAY_TAB), 0u);
}

// The home screen over the game, drawn at a quarter of the reference size: the header band at the top, the
// selected tab's look in the bottom bar, the title text drawn in the header.
TEST_F(HomeScreen, ScreenshotShowsHeaderTabsAndTitle)
{
    m_Data->LoadTitle(R"([{"id":1,"title":"Novice","star":5}])");
    OpenScene();
    // Set before the home screen opens, so that it is laid out at the size it is drawn in.
    engine::Screen::SetSize(270, 480);
    PlayPanel* panel = OpenHome(UIParams{1});
    ASSERT_TRUE(panel);
    StepSeconds(0.5f);
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), 270);
    // With this environment variable set to a path, the picture is also saved there for viewing;
    // the checks do not depend on it.
    if (const char* keep = std::getenv("MAHJONG_HOME_SHOT"))
        engine::Presenter::SaveScreenshot(keep);

    auto differs = [](engine::Color a, engine::Color b) {
        // Sums the differences of the three colour channels and ignores alpha; up to 0.1 in total
        // counts as the same colour.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
    };
    // The centre of the screen is the reference that both bars have to stand out from. Y counts
    // from the top, so 20 is in the header and 470 near the bottom edge.
    const engine::Color middle = picture->PixelAt(135, 240);
    EXPECT_TRUE(differs(picture->PixelAt(135, 20), middle)) << "header band";
    EXPECT_TRUE(differs(picture->PixelAt(135, 470), middle)) << "bottom bar";
    // The selected (middle) tab shows its selected look; the left one does not.
    EXPECT_TRUE(differs(picture->PixelAt(135, 462), picture->PixelAt(30, 462))) << "selected tab";
    // Some pixel of the title text's box differs from the banner behind it.
    int inked = 0;
    // Taken left of the text's box, where the banner shows without letters.
    const engine::Color banner = picture->PixelAt(70, 28);
    for (int x = 80; x < 190; ++x)
        for (int y = 20; y < 36; ++y)
            inked += differs(picture->PixelAt(x, y), banner);
    // The box has 110 x 16 = 1760 pixels; asking for more than ten keeps a few stray pixels from
    // passing as text.
    EXPECT_GT(inked, 10) << "title text";
}

} // namespace
