/*
 * Runs the screen for a lost level: Complete() resets the state of a show and opens the fail card,
 * then one of three button handlers ends it. Retry fades the panel out and restarts the level;
 * both revives end in ReviveGame(), which hides the panel and resumes the board. The handlers
 * share canClick, which Complete() sets and TakeClick() clears, so one button acts per show.
 * OnStart() has to run first, since it wires the buttons.
 */
#include "game/screens/CompletePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/AnalyticsManager.h"

#include <string>

namespace game {

void CompletePanel::OnStart()
{
    GetObject()->SetActive(false);
    if (SuccessObj)
        SuccessObj->SetActive(false);
    if (FailObj)
        FailObj->SetActive(false);
    Stars.KeepHome();
    ScreenParts::Wire(FailRetry, this, &CompletePanel::OnRetryClick);
    ScreenParts::Wire(Revive, this, &CompletePanel::OnReviveClick);
    ScreenParts::Wire(ReviveWithProp, this, &CompletePanel::OnRevivePropClick);
}

void CompletePanel::Complete(GameMode gameMode, bool oldLevel, bool isSuccess, int CurrentLevel,
                             int /*PassLevelStarNum*/, int /*time*/, int /*bestTime*/)
{
    // A won level leaves before any field changes, so a panel already on screen keeps its tap
    // state and show count.
    if (isSuccess) {
        engine::Log::Warning("The failure screen was handed a won level; wins go to the success screen");
        return;
    }
    // Counted before anything is shown, so callbacks still pending from the previous show no
    // longer match.
    ++m_ShowCount;
    m_GameMode = gameMode;
    Level = CurrentLevel;
    isOldLevel = oldLevel;
    hasInter = true;
    Stars.Reset(false);
    if (FireworkObj)
        FireworkObj->GetObject()->SetActive(false);

    GetObject()->SetActive(true);
    if (SuccessObj)
        SuccessObj->SetActive(false);
    if (FailObj)
        FailObj->SetActive(true);
    canClick = true;
    if (m_CanvasGroup)
        m_CanvasGroup->SetInteractable(true);
    EndScreenKit::Entrance(m_CanvasGroup.Get(), FailObj ? FailObj->GetTransform() : nullptr);
    EndScreenKit::ShowFailCard(FailObj.Get(), Revive, ReviveWithProp, PropNum.Get());

    // Hero is the fallback here, whereas the cart chosen in OnRevivePropClick() falls back to
    // Combo; a new game mode needs a case in both places.
    const char* event = gameMode == GameMode::Relax   ? AnalyticsEvents::ShowFailPanel
                        : gameMode == GameMode::Combo ? AnalyticsEvents::ShowComboFailPanel
                                                      : AnalyticsEvents::ShowHeroFailPanel;
    Lumafen::AnalyticsManager::SendEvent(event,
                                         Lumafen::ParamMap{{"level", Lumafen::ParamValue(int32_t{CurrentLevel})}});
}

// Clears canClick and also turns the canvas group off. The flag alone already stops a second
// handler, so the rule holds without a canvas group.
bool CompletePanel::TakeClick()
{
    if (!canClick)
        return false;
    canClick = false;
    if (m_CanvasGroup)
        m_CanvasGroup->SetInteractable(false);
    return true;
}

void CompletePanel::OnRetryClick()
{
    if (!TakeClick())
        return;
    ScreenParts::PlaySound("click");
    const bool shown = GameController::Instance &&
                       GameController::Instance->ShowInterstitial(AdPlacement::Interstitital::Level_Fail_Retry);
    engine::Ref<CompletePanel> self(this);
    // Copied now because the callback may run after Level has changed. The restart sits outside
    // the check on self, so the level restarts even if the panel is gone by then.
    const int level = Level;
    // After a shown advert the level restarts behind it.
    EndScreenKit::FadeOut(m_CanvasGroup.Get(), shown ? 0.5f : 0.0f, [self, level] {
        if (self)
            self->GetObject()->SetActive(false);
        if (GameController::Instance)
            GameController::Instance->Retry(level);
    });
    ScreenParts::SendValue(AnalyticsEvents::FailRetryButtonClick, Level);
}

void CompletePanel::OnReviveClick()
{
    if (!TakeClick())
        return;
    ScreenParts::PlaySound("click");
    ScreenParts::SendValue(AnalyticsEvents::FailReviveButtonClick, Level);
    engine::Ref<CompletePanel> self(this);
    // The callback compares this number with the current one: opened in show 3 and answered after
    // Complete() has run again, it finds 4 and leaves the new show alone.
    const int show = m_ShowCount;
    EndScreenKit::VideoRevive([self, show] {
        if (self && self->m_ShowCount == show)
            self->ReviveGame();
    });
}

void CompletePanel::OnRevivePropClick()
{
    // Only looks at canClick without taking the tap, because a tap with no props left must keep
    // the other buttons working. The click event is therefore sent for such taps too.
    if (!canClick)
        return;
    ScreenParts::PlaySound("click");
    ScreenParts::SendValue(AnalyticsEvents::FailPropReviveClick, Level);
    // Nothing grants revive props; with none left the tap does nothing and the other two buttons stay.
    if (PlayerDataModule::Instance().RevivePropCount() <= 0)
        return;
    // Taken only once a prop is known to be there, and before the revive, so no second button can
    // act on this show.
    TakeClick();
    ReviveGame();
    const GameMode mode = PlayerDataModule::Instance().CurrentGameMode();
    EndScreenKit::SpendRevive(mode == GameMode::Relax  ? ResCart::RelaxGame
                              : mode == GameMode::Hero ? ResCart::HeroGame
                                                       : ResCart::ComboGame);
}

void CompletePanel::ReviveGame()
{
    GetObject()->SetActive(false);
    if (GameController::Instance)
        GameController::Instance->Revive();
}

void CompletePanel::OnDisable()
{
    EndScreenKit::StopFireworks(this, m_FireCoroutine, FireworkObj, true);
}

} // namespace game
