/*
 * Runs the screen for a lost daily puzzle. Show() starts a new show with taps locked and unlocks
 * them when the fade-in ends; a button then takes the show's single tap and either restarts the
 * day or revives the board, both after a fade-out. m_Acted guards the tap, SetTaps() blocks input
 * on the canvas group, and m_ShowCount lets late callbacks see that their show is over.
 */
#include "game/screens/DailyFailureUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/data/DailyPuzzleDayData.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/EndScreenKit.h"
#include "game/screens/ScreenParts.h"

#include <string>

namespace game {

void DailyFailureUI::Start()
{
    // A second call would wire every button again, and one tap could then run its handler twice.
    if (m_Wired)
        return;
    m_Wired = true;
    ScreenParts::Wire(m_RetryBtn, this, &DailyFailureUI::OnClickRetryBtn);
    ScreenParts::Wire(m_ReviveBtn, this, &DailyFailureUI::OnClickReviveBtn);
    ScreenParts::Wire(ReviveWithProp, this, &DailyFailureUI::OnRevivePropClick);
}

void DailyFailureUI::Show(const DailyPuzzleDayPtr& dayData)
{
    // Raised first so that the fade and video callbacks of earlier shows stop matching.
    ++m_ShowCount;
    GetObject()->SetActive(true);
    m_DayData = dayData;
    m_Acted = false;
    if (m_CanvasGroup) {
        m_CanvasGroup->SetAlpha(0);
        SetTaps(false);
        engine::Ref<DailyFailureUI> self(this);
        const int show = m_ShowCount;
        engine::DOFade(m_CanvasGroup.Get(), 1.0f, 0.3f).OnComplete([self, show] {
            // Taps open only if this is still the same show and no button has acted; otherwise a
            // late fade-in would unlock a panel that is already leaving.
            if (self && self->m_ShowCount == show && !self->m_Acted)
                self->SetTaps(true);
        });
    }
    EndScreenKit::ShowFailCard(FailObj.Get(), m_ReviveBtn, ReviveWithProp, PropNum.Get());
}

int DailyFailureUI::DayLevelId() const
{
    // Checked from left to right, so a missing day, history or level each lead to the fallback.
    // That is the controller's level, or -1 without a controller.
    if (m_DayData && m_DayData->History() && m_DayData->History()->gameLevel)
        return m_DayData->History()->gameLevel->id;
    const int fallback = GameController::Instance ? GameController::Instance->LevelID() : -1;
    engine::Log::Warning("The lost day has no saved board; its buttons report level " + std::to_string(fallback));
    return fallback;
}

// Sets both flags together: one stops the controls from reacting, the other decides whether the
// group catches touches at all.
void DailyFailureUI::SetTaps(bool on)
{
    if (m_CanvasGroup) {
        m_CanvasGroup->SetInteractable(on);
        m_CanvasGroup->SetBlocksRaycasts(on);
    }
}

bool DailyFailureUI::TakeClick()
{
    // m_Acted starts out true, so nothing can be taken before the first Show().
    if (m_Acted)
        return false;
    m_Acted = true;
    SetTaps(false);
    return true;
}

void DailyFailureUI::OnClickRetryBtn()
{
    if (!TakeClick())
        return;
    ScreenParts::PlaySound("click");
    ScreenParts::SendValue(AnalyticsEvents::DailyFailRetryButtonClick, DayLevelId());
    if (GameController::Instance)
        GameController::Instance->ShowInterstitial(AdPlacement::Interstitital::Daily_Fail_Retry);
    engine::Ref<DailyFailureUI> self(this);
    // The restart waits for the fade but not for the panel: if the panel is gone by then, the
    // controller still restarts the day.
    EndScreenKit::FadeOut(m_CanvasGroup.Get(), 0, [self] {
        if (self)
            self->GetObject()->SetActive(false);
        if (GameController::Instance)
            GameController::Instance->Retry(-100);
    });
}

void DailyFailureUI::OnClickReviveBtn()
{
    if (!TakeClick())
        return;
    ScreenParts::PlaySound("click");
    ScreenParts::SendValue(AnalyticsEvents::DailyFailReviveButtonClick, DayLevelId());
    engine::Ref<DailyFailureUI> self(this);
    // With show 2 stored here and the panel shown again before the video ends, the callback finds
    // 3 and does not revive.
    const int show = m_ShowCount;
    EndScreenKit::VideoRevive([self, show] {
        if (self && self->m_ShowCount == show)
            self->ReviveGame();
    });
}

void DailyFailureUI::OnRevivePropClick()
{
    // Only a look at the flag; the tap is taken further down, once a prop is known to be left.
    // Until then the retry and video buttons stay usable.
    if (m_Acted)
        return;
    ScreenParts::PlaySound("click");
    ScreenParts::SendValue(AnalyticsEvents::FailPropReviveClick, DayLevelId());
    // Nothing grants revive props; with none left the tap does nothing and the other two buttons stay.
    if (PlayerDataModule::Instance().RevivePropCount() <= 0)
        return;
    TakeClick();
    ReviveGame();
    // Called without waiting for the fade that ReviveGame() has started; play resumes from that
    // fade's callback.
    EndScreenKit::SpendRevive(ResCart::Daily);
}

void DailyFailureUI::ReviveGame()
{
    SetTaps(false);
    engine::Ref<DailyFailureUI> self(this);
    EndScreenKit::FadeOut(m_CanvasGroup.Get(), 0, [self] {
        if (self)
            self->GetObject()->SetActive(false);
        if (GameController::Instance)
            GameController::Instance->Revive();
    });
}

} // namespace game
