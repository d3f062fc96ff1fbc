/*
 * Plays the success sequence of a daily puzzle and then leads the player on. Complete() fills in
 * the texts and starts the entrance; its completion calls StartStars(), whose own completion sets
 * canClick and so brings the buttons to life. A button takes the tap, and Leave() fades the panel
 * out before the next step runs. The fireworks run beside this as a routine that OnDisable()
 * stops.
 */
#include "game/screens/DailyCompletePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/AdPlacement.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DailyPuzzleDayData.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/TitleUp.h"
#include "sdk/ads/AdManager.h"

namespace game {

void DailyCompletePanel::OnStart()
{
    GetObject()->SetActive(false);
    if (SuccessObj)
        SuccessObj->SetActive(false);
    Stars.KeepHome();
    ScreenParts::Wire(Retry, this, &DailyCompletePanel::OnSuccessRetryClick);
    ScreenParts::Wire(NextLevel, this, &DailyCompletePanel::OnNextLevelClick);
}

void DailyCompletePanel::Complete(const DailyPuzzleDayPtr& dayData, bool isOldPass, int oldStarNum, int time,
                                  int bestTime)
{
    // A missing day is logged but does not stop the show: the stars count as 0 and the buttons
    // still come alive.
    if (!dayData)
        engine::Log::Error("Daily success screen without a day; it shows no stars");
    m_DayData = dayData;
    m_IsOldPass = isOldPass;
    m_OldStarNum = oldStarNum;
    GetObject()->SetActive(true);
    if (SuccessObj)
        SuccessObj->SetActive(true);
    // Must be cleared on each show, since the last one leaves it true if no button was pressed.
    canClick = false;
    if (FireworkObj)
        FireworkObj->GetObject()->SetActive(false);
    Stars.Reset(true);

    EndScreenKit::CountFirstDayWin();
    // The routine of an earlier show is stopped before its handle is overwritten; afterwards
    // nothing could stop it.
    EndScreenKit::StopFireworks(this, m_FireCoroutine, FireworkObj, false);
    m_FireCoroutine = StartRoutine(EndScreenKit::Fireworks(FireworkObj));

    if (CurrentTimeText)
        CurrentTimeText->SetText(GameController::GetFormatTime(time));
    if (BestTimeText)
        BestTimeText->SetText(GameController::GetFormatTime(bestTime));
    // Works only if bestTime already includes this play. A time of 80 against a best of 80 lights
    // the mark, so a tie does too; 80 against 75 does not.
    if (NewRecordObj)
        NewRecordObj->SetActive(time == bestTime);

    engine::Ref<DailyCompletePanel> self(this);
    EndScreenKit::Entrance(m_CanvasGroup.Get(), SuccessObj ? SuccessObj->GetTransform() : nullptr)
        .SetTarget(this)
        .OnComplete([self] {
            if (self)
                self->StartStars();
        });
}

void DailyCompletePanel::StartStars()
{
    // The day's stars after booking, whatever this play earned.
    const int starNum = m_DayData ? m_DayData->StarNum() : 0;
    engine::Ref<DailyCompletePanel> self(this);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    Stars.InsertFlyIn(sequence, starNum);
    // Appended after the stars' tweens, so the title starts once they have landed. The buttons
    // wait another 0.2 seconds.
    sequence.AppendCallback([self, starNum] {
        if (self && self->TitleLevelUp)
            self->TitleLevelUp->Show(starNum);
    });
    sequence.AppendInterval(0.2f);
    sequence.SetTarget(this).OnComplete([self] {
        if (self)
            self->canClick = true;
    });
}

// The panel is hidden before `then` runs, and `then` is skipped if the panel is gone. That is why
// the handlers' callbacks use self without checking it.
void DailyCompletePanel::Leave(std::function<void()> then)
{
    engine::Ref<DailyCompletePanel> self(this);
    EndScreenKit::FadeOut(m_CanvasGroup.Get(), 0, [self, then = std::move(then)] {
        if (!self)
            return;
        self->GetObject()->SetActive(false);
        then();
    });
}

void DailyCompletePanel::OpenDailyTab() const
{
    // The pass state and star count from before this win travel with the day, as the day itself
    // already holds the new result.
    UIManager::Instance()->ShowUI(UIPath::PlayPanel, true, UIParams{0, m_DayData, m_IsOldPass, m_OldStarNum});
}

bool DailyCompletePanel::TakeClick()
{
    if (!canClick)
        return false;
    canClick = false;
    ScreenParts::PlaySound("click");
    return true;
}

void DailyCompletePanel::OnNextLevelClick()
{
    if (!TakeClick())
        return;
    engine::Ref<DailyCompletePanel> self(this);
    Leave([self] { self->OpenDailyTab(); });
    // Called right after the fade is started; the move to the daily tab hangs on the fade alone
    // and not on the advert.
    Lumafen::AdManager::ShowInterstitial(AdPlacement::Interstitital::Daily_Level_Success);
}

void DailyCompletePanel::OnSuccessRetryClick()
{
    if (!TakeClick())
        return;
    engine::Ref<DailyCompletePanel> self(this);
    Leave([self] {
        // A missing day counts as an unfinished month, so it takes the retry branch. A day passed
        // before also replays, even in a finished month; only a first pass that completes the
        // month opens the daily tab.
        const bool monthDone = self->m_DayData && DailyPuzzleMonthData::CheckMonthComplete(self->m_DayData->Date());
        // The first pass that completes a month goes home, where the month reward waits.
        if (self->m_IsOldPass || !monthDone) {
            if (GameController::Instance)
                GameController::Instance->Retry(-100);
        } else {
            self->OpenDailyTab();
        }
    });
    Lumafen::AdManager::ShowInterstitial(AdPlacement::Interstitital::Daily_Level_Retry);
}

void DailyCompletePanel::OnDisable()
{
    EndScreenKit::StopFireworks(this, m_FireCoroutine, FireworkObj, false);
}

} // namespace game
