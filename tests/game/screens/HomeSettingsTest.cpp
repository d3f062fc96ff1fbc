/*
 * Drives the settings widgets of the two panels that carry them: the pause panel over a running
 * level and the policy panel of the home screen. A test opens the game scene, brings up a panel,
 * presses its buttons, then compares the stored preferences, the module state, the visible objects
 * and the counted events. Opening, closing and loading run over several frames, so the tests step
 * the engine after such an action and before they look. Music calls and toasts go through hooks
 * that are pointed at vectors of the fixture.
 */
#include "tests/game/screens/HomeFixture.h"

#include "engine/ui/Image.h"
#include "game/board/Card.h"
#include "game/core/GameDefine.h"
#include "game/core/StoredPrefsUtil.h"
#include "game/data/DataHooks.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "game/screens/PolicyPanel.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/Toast.h"
#include "platform/FakeLumaUtils.h"
#include "platform/LumaUtils.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::PlayerDataModule;
using game::SettingModule;
using game::SettingPanel;
using game::SettingsPanel;
using game::UIParams;

class HomeSettings : public hometest::HomeFixture {
protected:
    // The recorders go in after the base SetUp, so nothing assigned there can replace them.
    void SetUp() override
    {
        HomeFixture::SetUp();
        game::Toast::Show = [this](const std::string& message) { m_Toasts.push_back(message); };
        game::DataHooks::PlayBackgroundMusic = [this] { m_Music.push_back("play"); };
        game::DataHooks::PauseBackgroundMusic = [this] { m_Music.push_back("pause"); };
    }
    void TearDown() override
    {
        // The hook is global and its lambda holds this fixture, so it must be cleared before the
        // fixture dies; a later toast would otherwise write into a destroyed vector.
        game::Toast::Show = nullptr;
        HomeFixture::TearDown();
    }

    // The pause panel as the menu button opens it.
    SettingPanel* Pause(game::GameController* controller)
    {
        // The two frames let the panel open before it is looked up. The cast gives null when no
        // panel is open under that path or it has another type, so callers assert the result
        // before using it.
        controller->OnMenuClick();
        Step(2);
        return dynamic_cast<SettingPanel*>(game::UIManager::Instance()->GetUI(game::UIPath::SettingPanel));
    }

    // The game scene with its first free pair matched, the clock running; nothing when there is no free pair.
    game::GameController* SceneWithAPairMatched()
    {
        // The 1.2 seconds after the second tap let the match finish and its two tiles leave the
        // board. Callers must check for null before they use the controller.
        game::GameController* controller = OpenScene();
        auto [a, b] = FreePair(controller);
        if (!a || !b)
            return nullptr;
        Tap(a);
        Tap(b);
        StepSeconds(1.2f);
        return controller;
    }

    // Closes the panel and lets it go, which applies its themes.
    void Gone(game::UIBase* panel)
    {
        // CloseUI only begins the close. The second of frames lets it finish, and the pointer must
        // not be used after that.
        game::UIManager::Instance()->CloseUI(panel);
        StepSeconds(1.0f);
    }

    // Shaded tiles of the board.
    static int Shaded(game::GameController* controller)
    {
        int n = 0;
        // Each shown mask adds 1 and each hidden one 0, so the sum is a count.
        for (const game::Card* card : Tiles(controller))
            n += card->IsCoverMaskShown();
        return n;
    }

    std::vector<std::string> m_Toasts;
    std::vector<std::string> m_Music;
};

TEST_F(HomeSettings, EverySwitchIsStoredShownAndApplied)
{
    game::GameController* controller = OpenScene();
    ASSERT_GT(Shaded(controller), 0);
    SettingPanel* panel = Pause(controller);
    ASSERT_TRUE(panel);
    // The pointers to members let one loop body serve four switches. They name members of
    // SettingsPanel and still work on a SettingPanel pointer, because that class derives from it.
    struct Case {
        const char* name;
        engine::Ref<engine::Button> SettingsPanel::*button;
        engine::Ref<engine::Object> SettingsPanel::*on;
        engine::Ref<engine::Object> SettingsPanel::*off;
        bool SettingModule::*state;
        const char* key;
        const char* event;
    };
    const Case cases[] = {
        {"music", &SettingsPanel::MusicBtn, &SettingsPanel::BGMOn, &SettingsPanel::BGMOff,
         &SettingModule::AudioMusicState, game::GameDefine::AudioMusicState, "MusicButtonClick"},
        {"sound", &SettingsPanel::SoundBtn, &SettingsPanel::AudioOn, &SettingsPanel::AudioOff,
         &SettingModule::AudioEffectState, game::GameDefine::AudioEffectState, "AudioButtonClick"},
        {"highlight", &SettingsPanel::LightBtn, &SettingsPanel::LightOn, &SettingsPanel::LightOff,
         &SettingModule::HightLightState, game::GameDefine::LightState, "HighLightClick"},
        {"auto-fit", &SettingsPanel::AutoFitBtn, &SettingsPanel::AutoFitOn, &SettingsPanel::AutoFitOff,
         &SettingModule::AutoFitState, game::GameDefine::AutoFitState, "AutoFitClick"},
    };
    // Each switch starts on, and one click must turn it off in four places: the module's flag, the
    // stored text "0", the pair of on and off objects, and one event. The event count is exactly 1
    // because no two rows share an event name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE((panel->*c.on)->ActiveSelf());
        EXPECT_FALSE((panel->*c.off)->ActiveSelf());
        Click(panel->*c.button);
        EXPECT_FALSE(SettingModule::Instance().*c.state);
        EXPECT_EQ(game::StoredPrefsUtil::GetString(c.key, ""), "0");
        EXPECT_FALSE((panel->*c.on)->ActiveSelf());
        EXPECT_TRUE((panel->*c.off)->ActiveSelf());
        EXPECT_EQ(Events(c.event), 1);
    }
    // Applied: the music paused, the tiles unshaded, and the auto-fit the board asks for is off.
    EXPECT_EQ(m_Music, std::vector<std::string>{"pause"});
    EXPECT_EQ(Shaded(controller), 0);
    // Read through the board's own hooks, so this checks the value the board gets and not just the
    // module's flag.
    EXPECT_FALSE(controller->Board->GetHooks().AutoFitState());
    EXPECT_TRUE(m_Toasts.empty()) << "a Relax level";

    // The second click on these two switches goes the other way: "play" joins the earlier "pause",
    // the shading returns and "1" is stored.
    Click(panel->MusicBtn);
    Click(panel->LightBtn);
    EXPECT_EQ(m_Music, (std::vector<std::string>{"pause", "play"}));
    EXPECT_GT(Shaded(controller), 0);
    EXPECT_EQ(game::StoredPrefsUtil::GetString(game::GameDefine::LightState, ""), "1");
}

TEST_F(HomeSettings, SoundSwitchClicksOnlyWhenItTurnsSoundOn)
{
    game::GameController* controller = OpenScene();
    SettingPanel* panel = Pause(controller);
    ASSERT_TRUE(panel);
    // Taken once the panel is open, so any click sounds made on the way there do not count.
    const int clicks = Clicks();
    // The first press goes from on to off and must add nothing; the second goes from off to on and
    // must add exactly one.
    Click(panel->SoundBtn);
    EXPECT_EQ(Clicks(), clicks) << "off: silent";
    Click(panel->SoundBtn);
    EXPECT_EQ(Clicks(), clicks + 1) << "on: one click";
}

TEST_F(HomeSettings, HighlightInAHeroLevelIsStoredAndSaysItDoesNotApply)
{
    // The level file has to exist before Load asks for hero level 0.
    testsupport::WriteFile(m_Root / "Levels/Hero/level_0.json", leveltest::RowLevel(0, 8, 60));
    game::GameController* controller = OpenScene();
    controller->Load(game::GameMode::Hero, 0);
    StepSeconds(1.5f);
    // Guards the rest of the test: on a Relax board the switch shows no toast, so a failed load
    // would look like a fault of the panel.
    ASSERT_EQ(controller->CurGameMode(), game::GameMode::Hero);
    SettingPanel* panel = Pause(controller);
    ASSERT_TRUE(panel);
    Click(panel->LightBtn);
    // The switch still changes the setting in hero mode; the toast comes in addition to the
    // change, not in place of it.
    EXPECT_FALSE(SettingModule::Instance().HightLightState);
    EXPECT_EQ(m_Toasts, std::vector<std::string>{"Unavaliable in hero mode"});
}

TEST_F(HomeSettings, CardStyleWrapsAroundAtBothEnds)
{
    OpenScene();
    struct Case {
        const char* name;
        int from;
        bool right;
        int to;
    };
    // There are six styles, 0 to 5. Left from 0 gives 5 and right from 5 gives 0, while 2 moves to
    // 3 or 1. A stored 9 lies outside the list, and a step left from it must land on 5, the last
    // valid style.
    const Case cases[] = {
        {"left from the first", 0, false, 5},
        {"right from the last", 5, true, 0},
        {"right in the middle", 2, true, 3},
        {"left in the middle", 2, false, 1},
        {"left from a stored style past the list", 9, false, 5},
    };
    auto* panel = dynamic_cast<game::PolicyPanel*>(Open(game::UIPath::PolicyPanel));
    ASSERT_TRUE(panel);
    // The expected numbers and the index into the preview list below both rest on this size.
    ASSERT_EQ(panel->StylePreviewList.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the start directly in the module, so the click has to step from this value and not
        // from where the previous row ended.
        PlayerDataModule::Instance().SetCurrentStyle(c.from);
        Click(c.right ? panel->ThemeRightBtn : panel->ThemeLeftBtn);
        EXPECT_EQ(PlayerDataModule::Instance().CurrentStyle(), c.to);
        EXPECT_EQ(panel->StylePreview->GetSprite(), panel->StylePreviewList[static_cast<size_t>(c.to)]);
    }
}

TEST_F(HomeSettings, ChangedThemesAreAppliedOnceWhenThePanelGoes)
{
    game::GameController* controller = OpenScene();
    // The bundle and sprite in use before any change, the baseline for both halves of the test.
    const auto bundle = m_Data->CurrentCardBundle;
    const auto background = controller->Background->GetSprite();

    // Style there and back, the same background again: nothing to apply.
    SettingPanel* panel = Pause(controller);
    ASSERT_TRUE(panel);
    // Right then left ends on the starting style, and button 0 picks the background already in
    // use. What counts is the difference between opening and closing, not the number of clicks, so
    // both event counts stay 0.
    Click(panel->ThemeRightBtn);
    Click(panel->ThemeLeftBtn);
    Click(panel->BgBtnList[0]);
    Gone(panel);
    EXPECT_EQ(Events("CardThemeSelect"), 0);
    EXPECT_EQ(Events("BackgroundThemeSelect"), 0);
    EXPECT_EQ(m_Data->CurrentCardBundle, bundle);

    // The first panel is gone by now, so a new one is opened and its pointer fetched again.
    panel = Pause(controller);
    ASSERT_TRUE(panel);
    Click(panel->ThemeRightBtn);
    Click(panel->BgBtnList[2]);
    // The choice reaches the player data and the preview at once, whereas the card bundle has to
    // wait for the panel to go.
    EXPECT_EQ(PlayerDataModule::Instance().BackgroundTheme(), 2);
    EXPECT_EQ(panel->BgPreview->GetSprite(), panel->BgPreviewList[2]);
    // Exactly one mask may show, the one at index 2; the mask of the former choice has to go out.
    for (size_t i = 0; i < panel->BgSelectedMaskList.size(); ++i)
        EXPECT_EQ(panel->BgSelectedMaskList[i]->ActiveSelf(), i == 2) << i;
    EXPECT_EQ(m_Data->CurrentCardBundle, bundle) << "nothing applied while the panel is open";
    Gone(panel);
    EXPECT_EQ(Events("CardThemeSelect"), 1);
    EXPECT_EQ(Events("BackgroundThemeSelect"), 1);
    EXPECT_NE(m_Data->CurrentCardBundle, bundle);
    EXPECT_NE(controller->Background->GetSprite(), background);
}

TEST_F(HomeSettings, PrivacyButtonsOpenThePolicyAndTheTerms)
{
    // The platform object is shared by the whole process. The fake takes its place to record the
    // web views, and the previous one is kept so that it can be put back at the end.
    auto utils = std::make_shared<platform::FakeLumaUtils>();
    auto previous = platform::LumaUtils::Current();
    platform::LumaUtils::SetCurrent(utils);
    // Reset here and again after the swap back, so no state of the privacy manager crosses from
    // one test to another.
    Lumafen::PrivacyManager::ResetProcessState();
    OpenScene();
    auto* panel = dynamic_cast<game::PolicyPanel*>(Open(game::UIPath::PolicyPanel));
    ASSERT_TRUE(panel);
    Click(panel->PolicyBtn);
    Click(panel->TermsBtn);
    using W = platform::FakeLumaUtils::WebView;
    const auto& settings = Lumafen::LumafenSettings::Instance();
    // The order follows the clicks: the policy first with true, then the terms with false.
    EXPECT_EQ(utils->WebViews(), (std::vector<W>{{settings.PrivacyPolicyUrl, true}, {settings.TermsOfServiceUrl, false}}));
    platform::LumaUtils::SetCurrent(previous);
    Lumafen::PrivacyManager::ResetProcessState();
}

TEST_F(HomeSettings, PauseButtonsResumeRetryOrGoHome)
{
    game::GameController* controller = OpenScene();
    auto [a, b] = FreePair(controller);
    ASSERT_TRUE(a && b);
    Tap(a); // starts the clock
    struct Case {
        const char* name;
        engine::Ref<engine::Button> SettingPanel::*button;
        const char* event;
        bool running;
        bool home;
    };
    // Home has to be the last row. It leaves the play panel open and the clock stopped, while the
    // other two rows expect a running clock and no play panel.
    const Case cases[] = {
        {"close", &SettingPanel::CloseBtn, nullptr, true, false},
        {"continue", &SettingPanel::ContinueBtn, "ContinueButtonClick", true, false},
        {"home", &SettingPanel::HomeBtn, "SettingHomeBtnClick", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingPanel* panel = Pause(controller);
        ASSERT_TRUE(panel);
        // Opening the pause panel stops the clock; what the pressed button does then decides
        // whether it runs again.
        EXPECT_FALSE(controller->IsTimerRunning());
        Click(panel->*c.button);
        StepSeconds(1.0f);
        EXPECT_FALSE(IsOpen(game::UIPath::SettingPanel));
        EXPECT_EQ(controller->IsTimerRunning(), c.running);
        // The close button's row names no event, so there is none to count.
        if (c.event)
            EXPECT_EQ(Events(c.event), 1);
        EXPECT_EQ(IsOpen(game::UIPath::PlayPanel), c.home);
    }
    auto* home = dynamic_cast<game::PlayPanel*>(game::UIManager::Instance()->GetUI(game::UIPath::PlayPanel));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->ShowIndex(), game::HomeTab::Levels);
}

TEST_F(HomeSettings, RetryStartsTheLevelAgain)
{
    game::GameController* controller = SceneWithAPairMatched();
    ASSERT_TRUE(controller);
    // Two of the eight tiles are gone after the match. The count of 8 after the retry therefore
    // proves a new deal and not a resumed board.
    ASSERT_EQ(Tiles(controller).size(), 6u);
    SettingPanel* panel = Pause(controller);
    ASSERT_TRUE(panel);
    Click(panel->RetryBtn);
    StepSeconds(1.5f);
    EXPECT_FALSE(IsOpen(game::UIPath::SettingPanel));
    EXPECT_EQ(Tiles(controller).size(), 8u);
    EXPECT_EQ(Events("RetryButtonClick"), 1);
}

TEST_F(HomeSettings, ASecondTapDuringTheCloseActsNoMore)
{
    game::GameController* controller = SceneWithAPairMatched();
    ASSERT_TRUE(controller);
    struct Case {
        const char* name;
        engine::Ref<engine::Button> SettingPanel::*button;
        const char* event;
    };
    const Case cases[] = {
        {"retry", &SettingPanel::RetryBtn, "RetryButtonClick"},
        {"continue", &SettingPanel::ContinueBtn, "ContinueButtonClick"},
        {"home", &SettingPanel::HomeBtn, "SettingHomeBtnClick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a home screen that an earlier row may have left, so the rows do not depend on
        // their order.
        game::UIManager::Instance()->CloseUI(game::UIPath::PlayPanel);
        StepSeconds(1.0f);
        // A Ref and not a plain pointer, because it turns false once the panel is destroyed. The
        // check before the second press relies on that.
        const engine::Ref<SettingPanel> panel(Pause(controller));
        ASSERT_TRUE(panel);
        (panel.Get()->*c.button)->Press();
        // Two frames are enough for the close to be under way but not finished, which is the
        // moment a second tap could act again.
        Step(2);
        ASSERT_TRUE(panel) << "still closing";
        (panel.Get()->*c.button)->Press();
        StepSeconds(1.5f);
        EXPECT_EQ(Events(c.event), 1);
        EXPECT_FALSE(IsOpen(game::UIPath::SettingPanel));
    }
}

TEST_F(HomeSettings, ClosingTheHomeSettingsLeavesTheLevelPaused)
{
    game::GameController* controller = OpenScene();
    auto [a, b] = FreePair(controller);
    ASSERT_TRUE(a && b);
    // Starts the clock. Without this tap it would never have run, and the last check would prove
    // nothing.
    Tap(a);
    controller->OnHomeClick();
    Step(2);
    auto* settings = dynamic_cast<game::PolicyPanel*>(Open(game::UIPath::PolicyPanel));
    ASSERT_TRUE(settings);
    EXPECT_EQ(Events("ShowSettingPanel"), 1);
    Click(settings->CloseBtn);
    StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen(game::UIPath::PolicyPanel));
    EXPECT_TRUE(IsOpen(game::UIPath::PlayPanel));
    // Unlike the close button of the pause panel, this one must not set the clock going, since the
    // player is still on the home screen.
    EXPECT_FALSE(controller->IsTimerRunning());
}

TEST_F(HomeSettings, PausePanelKeepsItsOpeningParameters)
{
    OpenScene();
    struct Case {
        const char* name;
        UIParams params;
        bool back;
        double time;
    };
    // The two parameters count only as a pair of the right types. {true, 12.5} is taken over, but
    // {true} alone leaves even the flag at false, and {1, "x"} likewise keeps the defaults of
    // false and 10000.
    const Case cases[] = {
        {"from going back", UIParams{true, 12.5}, true, 12.5},
        {"one parameter only", UIParams{true}, false, 10000},
        {"wrong types", UIParams{1, std::string("x")}, false, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = dynamic_cast<SettingPanel*>(Open(game::UIPath::SettingPanel, c.params));
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->isFromBack, c.back);
        EXPECT_EQ(panel->backTime, c.time);
        Gone(panel);
    }
}

} // namespace
