/*
 * Runs the settings switches and choosers, and the pause panel built on them. Start notes the
 * stored background and style, wires the buttons and paints each control. A click writes its
 * choice to a player module and repaints from there, so the modules hold the state and the panel
 * only mirrors it. OnDestroy compares the stored background and style with the noted ones to
 * decide whether the game screen must be refreshed.
 */
#include "game/screens/SettingPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/CardController.h"
#include "game/board/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/PlayerDataModule.h"
#include "game/data/SettingModule.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/Toast.h"
#include "sdk/core/AnalyticsManager.h"

namespace game {

namespace {

void Send(const std::string& name)
{
    Lumafen::AnalyticsManager::SendEvent(name);
}

// A switch is a pair of objects kept in opposite states. Each is tested on its own, so a template
// may supply just one of them.
void ShowOnOff(const engine::Ref<engine::Object>& on, const engine::Ref<engine::Object>& off, bool state)
{
    if (on)
        on->SetActive(state);
    if (off)
        off->SetActive(!state);
}

// Also false when there is no game controller, so callers need no test of their own.
bool InHeroLevel()
{
    return GameController::Instance && GameController::Instance->CurGameMode() == GameMode::Hero;
}

} // namespace

// The shared settings.

void SettingsPanel::Start()
{
    // The two values OnDestroy compares against, so they are read before any button that could
    // change them is wired.
    preBgTheme = PlayerDataModule::Instance().BackgroundTheme();
    preStyle = PlayerDataModule::Instance().CurrentStyle();
    ScreenParts::Wire(MusicBtn, this, &SettingsPanel::OnClickMusicSwitch);
    ScreenParts::Wire(SoundBtn, this, &SettingsPanel::OnClickSoundSwitch);
    ScreenParts::Wire(LightBtn, this, &SettingsPanel::OnHightLightBtnClick);
    ScreenParts::Wire(AutoFitBtn, this, &SettingsPanel::OnClickAutoFitSwitch);
    // The method is pure virtual here; calling it through the member pointer still reaches the
    // derived panel's override.
    ScreenParts::Wire(CloseBtn, this, &SettingsPanel::OnClickCloseBtn);
    ScreenParts::Wire(ThemeLeftBtn, this, &SettingsPanel::OnClickLeftTheme);
    ScreenParts::Wire(ThemeRightBtn, this, &SettingsPanel::OnClickRightTheme);
    // ScreenParts::Wire passes no argument, so these listeners are built by hand: each carries its
    // own button, from which OnClickBgBtn works out the background number. Both references are
    // tested at the click, as either object may be gone by then.
    for (const engine::Ref<engine::Button>& button : BgBtnList)
        if (button)
            button->OnClick().AddListener([ref = engine::Ref<SettingsPanel>(this), self = button] {
                if (ref && self)
                    ref->OnClickBgBtn(self.Get());
            });
    WireOwnButtons();
    RefreshBGMUI();
    RefreshAduioEffectUI();
    RefreshLightUI();
    RefreshAutoFitUI();
    RefreshBgTheme();
    RefreshStyle();
    Send("ShowSettingPanel");
}

void SettingsPanel::OnDestroy()
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    // Only the first and last values count: going from background 2 to 4 and back to 2 sends no
    // event and refreshes nothing.
    if (player.BackgroundTheme() != preBgTheme) {
        Send("BackgroundThemeSelect");
        if (GameController::Instance)
            GameController::Instance->RefreshBackgroundThemeChange();
    }
    if (player.CurrentStyle() != preStyle) {
        Send("CardThemeSelect");
        if (CardController::Instance)
            CardController::Instance->RefreshCardTheme();
    }
    UIBase::OnDestroy();
}

void SettingsPanel::RefreshAduioEffectUI()
{
    ShowOnOff(AudioOn, AudioOff, SettingModule::Instance().AudioEffectState);
}

void SettingsPanel::RefreshBGMUI()
{
    ShowOnOff(BGMOn, BGMOff, SettingModule::Instance().AudioMusicState);
}

void SettingsPanel::RefreshLightUI()
{
    ShowOnOff(LightOn, LightOff, SettingModule::Instance().HightLightState);
}

void SettingsPanel::RefreshAutoFitUI()
{
    ShowOnOff(AutoFitOn, AutoFitOff, SettingModule::Instance().AutoFitState);
}

void SettingsPanel::RefreshBgTheme()
{
    const int theme = PlayerDataModule::Instance().BackgroundTheme();
    if (BgPreview) {
        // With four previews the numbers 0 to 3 are accepted; any other leaves the present picture
        // in place and logs a warning.
        if (theme >= 0 && static_cast<size_t>(theme) < BgPreviewList.size())
            BgPreview->SetSprite(BgPreviewList[static_cast<size_t>(theme)]);
        else
            engine::Log::Warning("settings: no preview of background {}", theme);
    }
    // Visits every mark, so the former one is switched off in the same pass. A stored number
    // without a mark leaves none showing.
    for (size_t i = 0; i < BgSelectedMaskList.size(); ++i)
        if (BgSelectedMaskList[i])
            BgSelectedMaskList[i]->SetActive(static_cast<int>(i) == theme);
}

void SettingsPanel::RefreshStyle()
{
    const int style = PlayerDataModule::Instance().CurrentStyle();
    if (!StylePreview)
        return;
    if (style >= 0 && static_cast<size_t>(style) < StylePreviewList.size())
        StylePreview->SetSprite(StylePreviewList[static_cast<size_t>(style)]);
    else
        engine::Log::Warning("settings: no preview of card style {}", style);
}

void SettingsPanel::OnClickMusicSwitch()
{
    ScreenParts::PlayClick();
    Send("MusicButtonClick");
    SettingModule& settings = SettingModule::Instance();
    settings.SetAudioMusicState(!settings.AudioMusicState);
    RefreshBGMUI();
}

void SettingsPanel::OnClickSoundSwitch()
{
    Send("AudioButtonClick");
    SettingModule& settings = SettingModule::Instance();
    settings.SetAudioEffectState(!settings.AudioEffectState);
    RefreshAduioEffectUI();
    // Asked for after the new state is stored, so the effect is requested under the setting just
    // chosen.
    ScreenParts::PlayClick();
}

void SettingsPanel::OnClickAutoFitSwitch()
{
    Send("AutoFitClick");
    SettingModule& settings = SettingModule::Instance();
    settings.SetAutoFitState(!settings.AutoFitState);
    RefreshAutoFitUI();
    ScreenParts::PlayClick();
}

void SettingsPanel::OnHightLightBtnClick()
{
    ScreenParts::PlayClick();
    SettingModule& settings = SettingModule::Instance();
    settings.SetHighLightState(!settings.HightLightState);
    RefreshLightUI();
    // The new value is already in SettingModule at this point; the call itself carries none.
    if (CardController::Instance)
        CardController::Instance->ChangeHighLightState();
    Send("HighLightClick");
    // The switch has been stored and repainted by now even in hero mode; the message is only added
    // to that.
    if (InHeroLevel())
        Toast::Message("Unavaliable in hero mode");
}

void SettingsPanel::OnClickLeftTheme()
{
    ScreenParts::PlayClick();
    const int count = static_cast<int>(StylePreviewList.size());
    // With no styles the wrap below would store count - 1, which is -1.
    if (count == 0)
        return;
    const int style = PlayerDataModule::Instance().CurrentStyle() - 1;
    // Wraps to the last style: of five, 3 goes to 2 and 0 to 4. A stored number beyond the list is
    // brought back too: 9 steps to 8, which is not below 5, so 4 is stored.
    PlayerDataModule::Instance().SetCurrentStyle(style < 0 || style >= count ? count - 1 : style);
    RefreshStyle();
}

void SettingsPanel::OnClickRightTheme()
{
    ScreenParts::PlayClick();
    const int count = static_cast<int>(StylePreviewList.size());
    if (count == 0)
        return;
    const int style = PlayerDataModule::Instance().CurrentStyle() + 1;
    // Wraps to the first style: of five, 4 goes to 0, and so does a stored number outside the
    // list, such as 9 or -3.
    PlayerDataModule::Instance().SetCurrentStyle(style >= count || style < 0 ? 0 : style);
    RefreshStyle();
}

void SettingsPanel::OnClickBgBtn(const engine::Button* button)
{
    // A button that is not in the row changes nothing. The pointer must not be null, because it
    // would match the first empty entry of the list; the listener in Start tests for that.
    for (size_t i = 0; i < BgBtnList.size(); ++i)
        if (BgBtnList[i].Get() == button) {
            PlayerDataModule::Instance().SetBackgroundTheme(static_cast<int>(i));
            RefreshBgTheme();
            return;
        }
}

// The pause panel.

void SettingPanel::OnShow(const UIParams& Parm)
{
    // With any other number of parameters both fields keep their defaults, false and 10000.
    if (Parm.size() != 2)
        return;
    if (const bool* back = std::any_cast<bool>(&Parm[0]))
        isFromBack = *back;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // wrongly typed value is ignored. The type must match exactly: a time passed as an int is not
    // converted.
    if (const double* time = std::any_cast<double>(&Parm[1]))
        backTime = *time;
}

void SettingPanel::WireOwnButtons()
{
    ScreenParts::Wire(RetryBtn, this, &SettingPanel::OnClickRetryBtn);
    ScreenParts::Wire(ContinueBtn, this, &SettingPanel::OnClickContinueBtn);
    ScreenParts::Wire(HomeBtn, this, &SettingPanel::OnClickHomeBtn);
}

void SettingPanel::OnClickRetryBtn()
{
    Send("RetryButtonClick");
    ScreenParts::PlayClick();
    if (GameController* controller = GameController::Instance.Get()) {
        controller->ShowInterstitial("Setting_Retry");
        controller->Retry(-100);
    }
    // Outside the controller test, so the panel closes even when there is no level to retry.
    UIManager::Instance()->CloseUI(this);
}

void SettingPanel::OnClickContinueBtn()
{
    Send("ContinueButtonClick");
    ScreenParts::PlayClick();
    if (GameController::Instance)
        GameController::Instance->StartTimer(false);
    // What follows uses no member of the panel, so it does not depend on the panel outliving the
    // close.
    UIManager::Instance()->CloseUI(this);
    // The desktop's mediation back end has no debugger screen of its own.
    if (GameManager::Instance && GameManager::Instance->IsTestMode)
        engine::Log::Info("mediation debugger: not available on the desktop");
}

void SettingPanel::OnClickHomeBtn()
{
    Send("SettingHomeBtnClick");
    ScreenParts::PlayClick();
    // Unlike continue and close, this exit does not call StartTimer; PlayPanel is opened after the
    // close is requested.
    UIManager::Instance()->CloseUI(this);
    UIManager::Instance()->ShowUI(UIPath::PlayPanel, true, UIParams{1});
}

// Ends like OnClickContinueBtn, but sends no event of its own and has no test-mode step.
void SettingPanel::OnClickCloseBtn()
{
    if (GameController::Instance)
        GameController::Instance->StartTimer(false);
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
}

} // namespace game
