/*
 * Runs the calendar tab, from choosing the month and day to show to starting the selected day's
 * level. ShowUI decides whether a win is to be animated and must set the click state before
 * UpdateDayItems, which reads it to choose between settling the month at once and animating. The
 * animation goes through DODayComplete, then DOProgress, and unlocks clicks at its end; until then
 * paging and Play are refused. Drawing and cell lookup rely on m_ShowIndex and m_CheckedDayData,
 * so both are updated before a repaint.
 */
#include "game/screens/DailyPuzzleUI.h"

#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/board/GameController.h"
#include "game/core/ExtensionMethod.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/DailyPuzzleItem.h"
#include "game/screens/DailyPuzzleRewardDialog.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

#include <string>

namespace game {

// The wrapper lets SetCanClick run even when no delegate was given. The cells keep a Ref to the
// tab and look it up at each click, so a click after the tab is gone does nothing.
void DailyPuzzleUI::Init(Delegate<void(bool)> canClickAction)
{
    m_CanClickAction = [canClickAction](bool canClick) {
        if (canClickAction)
            canClickAction(canClick);
    };
    const engine::Ref<DailyPuzzleUI> self(this);
    for (const engine::Ref<DailyPuzzleItem>& item : m_Items)
        if (item)
            item->Init([self](const DailyPuzzleDayPtr& day) {
                if (DailyPuzzleUI* me = self.Get())
                    me->ClickDayItemAction(day);
            });
}

void DailyPuzzleUI::Start()
{
    ScreenParts::Wire(m_LeftBtn, this, &DailyPuzzleUI::OnLeftClick);
    ScreenParts::Wire(m_RightBtn, this, &DailyPuzzleUI::OnRightClick);
    ScreenParts::Wire(m_PlayBtn, this, &DailyPuzzleUI::OnPlayClick);
}

void DailyPuzzleUI::SetCanClick(bool canClick)
{
    m_CanClickBtn = canClick;
    if (m_CanClickAction)
        m_CanClickAction(canClick);
}

void DailyPuzzleUI::ShowUI(const std::optional<UIParams>& parms)
{
    m_MonthDataList = DailyPuzzleMonthData::UpdateData();
    // Despite its name the flag turns true once the first show with data is done. Later shows skip
    // this setup, parameters included, and keep the month and selection; an empty month list
    // leaves it false, so the next show tries again.
    if (!m_IsFirstShow && !m_MonthDataList.empty()) {
        m_IsFirstShow = true;
        m_NowDate = engine::Clock::Today();
        const size_t length = parms ? parms->size() : 0;
        // The pointer form of any_cast gives null on a wrong type instead of throwing, so a bad
        // parameter falls back to the current month.
        const DailyPuzzleDayPtr* day =
            length == 1 || length == 3 ? std::any_cast<DailyPuzzleDayPtr>(&(*parms)[0]) : nullptr;
        if ((length == 1 || length == 3) && !(day && *day))
            engine::Log::Error("DailyPuzzleUI: the first parameter is not a day; showing the current month");
        int index = -1;
        DailyPuzzleMonthPtr month;
        if (day && *day) {
            m_FromDayData = *day;
            if (length == 3) {
                const bool* oldPass = std::any_cast<bool>(&(*parms)[1]);
                const int* oldStar = std::any_cast<int>(&(*parms)[2]);
                m_IsOldPass = oldPass && *oldPass;
                m_OldStarNum = oldStar ? *oldStar : 0;
            }
            month = DailyPuzzleMonthData::GetMonthData(m_FromDayData->Date(), index);
        }
        if (index >= 0 && month) {
            m_ShowIndex = index;
            // A lone day, or a day passed before that won no more stars, has nothing to play. With
            // [day, true, 2] and 3 stars now, clicks are locked and the animation runs; with 2
            // stars now they stay open.
            const bool nothingToAnimate = length == 1 || (m_IsOldPass && m_OldStarNum >= m_FromDayData->StarNum());
            SetCanClick(nothingToAnimate);
            m_CheckedDayData = month->GetUnPassDayData(m_FromDayData->Date().Day(), m_NowDate);
        } else {
            m_FromDayData = nullptr;
            m_IsOldPass = false;
            SetCanClick(true);
            m_ShowIndex = static_cast<int>(m_MonthDataList.size()) - 1;
            m_CheckedDayData = m_MonthDataList.back()->GetUnPassDayData(m_NowDate.Day(), m_NowDate);
        }
        ScreenParts::SetActive(m_LeftBtn, m_ShowIndex != 0);
        ScreenParts::SetActive(m_RightBtn, m_ShowIndex != static_cast<int>(m_MonthDataList.size()) - 1);
        UpdateDayItems(*m_MonthDataList[static_cast<size_t>(m_ShowIndex)]);
    } else if (m_CanClickBtn) {
        // A badge whose delayed hide was cut off by switching tabs mid-flight.
        ScreenParts::SetActive(m_RewardObj, false);
    }
    GetObject()->SetActive(true);
}

void DailyPuzzleUI::CloseUI()
{
    GetObject()->SetActive(false);
}

DailyPuzzleMonthPtr DailyPuzzleUI::ShownMonth() const
{
    if (m_ShowIndex < 0 || m_ShowIndex >= static_cast<int>(m_MonthDataList.size()))
        return nullptr;
    return m_MonthDataList[static_cast<size_t>(m_ShowIndex)];
}

DailyPuzzleItem* DailyPuzzleUI::CellOf(const engine::DateTime& date) const
{
    const DailyPuzzleMonthPtr month = ShownMonth();
    if (!month || date.Year() != month->m_Year || date.Month() != month->m_Month)
        return nullptr;
    // Days count from 1, cells from 0: with m_StartIndex 3, the 15th sits in cell 3 + 15 - 1 = 17.
    const int index = m_StartIndex + date.Day() - 1;
    if (index < 0 || index >= static_cast<int>(m_Items.size()))
        return nullptr;
    return m_Items[static_cast<size_t>(index)].Get();
}

bool DailyPuzzleUI::IsFromDay(const DailyPuzzleDayData& day) const
{
    return m_FromDayData && m_FromDayData->Date() == day.Date();
}

void DailyPuzzleUI::UpdatePlayBtn()
{
    const bool video = m_CheckedDayData && m_CheckedDayData->CheckNeedVideo(m_NowDate);
    if (m_PlayGroup) {
        engine::RectOffset padding = m_PlayGroup->Padding();
        padding.right = video ? 30 : 0;
        m_PlayGroup->SetPadding(padding);
    }
    ScreenParts::SetActive(m_PlayVideoIcon, video);
}

void DailyPuzzleUI::ShowBox(bool opened)
{
    if (m_BoxImage && m_BoxSprites.size() >= 2)
        m_BoxImage->SetSprite(m_BoxSprites[opened ? 1 : 0]);
}

// Repaints the whole month, then either settles its reward or starts the win animation, depending
// on m_CanClickBtn. m_CheckedDayData must already hold the new selection, since the play button
// and the highlight are taken from it.
void DailyPuzzleUI::UpdateDayItems(DailyPuzzleMonthData& month)
{
    UpdatePlayBtn();
    const engine::DateTime first(month.m_Year, month.m_Month, 1);
    const std::string name = ExtensionMethod::ToMonthString(first, true);
    if (m_MonthText)
        m_MonthText->SetText(name);
    if (m_MonthYearText)
        m_MonthYearText->SetText(fmt::format("{0} {1}", name, month.m_Year));

    m_StartIndex = month.GetStartIndex();
    const int dayCount = static_cast<int>(month.m_DayDataList.size());
    if (m_StartIndex + dayCount > static_cast<int>(m_Items.size()))
        engine::Log::Error("DailyPuzzleUI: {} cells cannot hold the month {}-{}", m_Items.size(), month.m_Year,
                           month.m_Month);
    int passCount = 0;
    for (int i = 0; i < static_cast<int>(m_Items.size()); ++i) {
        DailyPuzzleItem* cell = m_Items[static_cast<size_t>(i)].Get();
        if (!cell)
            continue;
        // Cells before the first day and after the last get no day. With a start of 3 and 30 days,
        // cells 3 to 32 hold days and cell 33 does not.
        if (i < m_StartIndex || i >= m_StartIndex + dayCount) {
            cell->Show(nullptr, false, false);
            continue;
        }
        const DailyPuzzleDayPtr& day = month.m_DayDataList[static_cast<size_t>(i - m_StartIndex)];
        const bool canPlay = day->Date() <= m_NowDate;
        const bool isChecked = m_CheckedDayData && day->Date() == m_CheckedDayData->Date();
        cell->Show(day, canPlay, isChecked);
    }
    // A day just passed for the first time is left out, so the bar starts at the old value and
    // DOProgress adds the day later. Winning the twelfth of 30 days draws 11/30 here and ends at
    // 12/30. A day passed before is counted at once.
    for (const DailyPuzzleDayPtr& day : month.m_DayDataList)
        if (day->IsPass() && (!IsFromDay(*day) || m_IsOldPass))
            ++passCount;

    if (m_MonthProgress)
        m_MonthProgress->SetFillAmount(dayCount > 0 ? static_cast<float>(passCount) / dayCount : 0);
    if (m_ProgressText)
        m_ProgressText->SetText(fmt::format("{0}/{1}", passCount, dayCount));

    if (m_CanClickBtn) {
        // A complete month whose reward was never granted (the game stopped before its dialog) is granted now.
        if (!month.m_IsRewarded && passCount == dayCount)
            DailyPuzzleRewardDialog::ClaimAndShow(month);
        ShowBox(month.m_IsRewarded);
        return;
    }
    if (!m_IsOldPass)
        ShowBox(month.m_IsRewarded);
    DailyPuzzleItem* cell = m_FromDayData ? CellOf(m_FromDayData->Date()) : nullptr;
    const engine::Ref<DailyPuzzleUI> self(this);
    const auto after = [self, passCount, dayCount] {
        DailyPuzzleUI* me = self.Get();
        if (!me)
            return;
        // An earlier pass is already in the count, so the bar has nothing to add and clicks are
        // unlocked right away.
        if (me->m_IsOldPass)
            me->SetCanClick(true);
        else
            me->DOProgress(passCount + 1, dayCount);
    };
    if (cell)
        DODayComplete(cell, after);
    else
        after();
}

// Plays the cell's part and the badge's flight, then hands over to `then`. The flight takes 2 s:
// 0.3 waiting, 0.5 growing, 0.5 waiting, 0.2 moving to 320 and 0.5 jumping into the cell while
// shrinking to a third.
void DailyPuzzleUI::DODayComplete(DailyPuzzleItem* cell, std::function<void()> then)
{
    const bool isChecked = m_CheckedDayData && m_FromDayData && m_CheckedDayData->Date() == m_FromDayData->Date();
    cell->CompleteAniStart(m_IsOldPass, m_OldStarNum, isChecked);
    // With no badge the cell ends its animation at once, and `then` must still be called, since it
    // leads to the unlock.
    if (!m_RewardRect) {
        cell->CompleteAniEnd(isChecked);
        then();
        return;
    }
    engine::RectTransform* badge = engine::RectTransform::Of(m_RewardRect.Get());
    badge->SetAnchoredPosition({0, 360});
    badge->SetLocalScale({0, 0, 0});
    ScreenParts::SetActive(m_RewardObj, true);
    // The height is read after the badge is placed at its start, since it sets the arc of the
    // jump: h = 500 and a cell at y = 100 give 400 * 0.56 = 224.
    const float h = badge->Position().y;
    const engine::Vector3 target = cell->GetTransform()->Position();

    m_RewardSequence.Kill();
    m_RewardSequence = engine::Tweens::NewSequence();
    m_RewardSequence.AppendInterval(0.3f);
    m_RewardSequence.Append(engine::DOScale(badge, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    m_RewardSequence.AppendInterval(0.5f);
    m_RewardSequence.Append(engine::DOAnchorPosY(badge, 320, 0.2f).SetEase(engine::Ease::OutQuad));
    m_RewardSequence.Append(
        engine::DOJump(badge, target, (h - target.y) * 0.56f, 1, 0.5f).SetEase(engine::Ease::OutQuad));
    m_RewardSequence.Join(engine::DOScale(badge, 0.33333334f, 0.5f));
    const engine::Ref<DailyPuzzleUI> self(this);
    const engine::Ref<DailyPuzzleItem> cellRef(cell);
    m_RewardSequence.OnComplete([self, cellRef, isChecked, then] {
        DailyPuzzleUI* me = self.Get();
        if (!me)
            return;
        if (DailyPuzzleItem* item = cellRef.Get())
            item->CompleteAniEnd(isChecked);
        // The hide waits half a second while `then` runs right away, so the progress bar does not
        // wait for the badge to go.
        ExtensionMethod::DelayToInvoke(
            me,
            [self] {
                if (DailyPuzzleUI* tab = self.Get())
                    ScreenParts::SetActive(tab->m_RewardObj, false);
            },
            0.5f);
        then();
    });
}

void DailyPuzzleUI::DOProgress(int pass, int days)
{
    const engine::Ref<DailyPuzzleUI> self(this);
    const auto finish = [self, pass, days] {
        DailyPuzzleUI* me = self.Get();
        if (!me)
            return;
        if (me->m_ProgressText)
            me->m_ProgressText->SetText(fmt::format("{0}/{1}", pass, days));
        // The claim comes before ShowBox so that the box is drawn from the updated flag. It grants
        // nothing if the month was rewarded before.
        if (pass == days) {
            if (const DailyPuzzleMonthPtr month = me->ShownMonth()) {
                DailyPuzzleRewardDialog::ClaimAndShow(*month);
                me->ShowBox(month->m_IsRewarded);
            }
        }
        // Forgetting the win lets later repaints count this day like the others; left set, the
        // passCount loop would go on skipping it.
        me->m_FromDayData = nullptr;
        me->SetCanClick(true);
    };
    // Skips the tween, and with it a division by zero for a month without days.
    if (!m_MonthProgress || days <= 0) {
        finish();
        return;
    }
    m_ProgressTween.Kill();
    m_ProgressTween = engine::DOFillAmount(m_MonthProgress.Get(), static_cast<float>(pass) / days, 0.3f);
    m_ProgressTween.OnComplete(finish);
}

void DailyPuzzleUI::ClickDayItemAction(const DailyPuzzleDayPtr& day)
{
    if (!day)
        return;
    // The old highlight is removed before the selection changes, because CellOf needs the old
    // date. A selection from another month has no cell here and is passed over.
    if (m_CheckedDayData)
        if (DailyPuzzleItem* previous = CellOf(m_CheckedDayData->Date()))
            previous->SetCheckedState(false);
    m_CheckedDayData = day;
    UpdatePlayBtn();
    if (DailyPuzzleItem* cell = CellOf(day->Date()))
        cell->SetCheckedState(true);
}

void DailyPuzzleUI::OnLeftClick()
{
    ScreenParts::PlayClick();
    if (!m_CanClickBtn || m_ShowIndex <= 0)
        return;
    if (m_ShowIndex == static_cast<int>(m_MonthDataList.size()) - 1)
        ScreenParts::SetActive(m_RightBtn, true);
    --m_ShowIndex;
    DailyPuzzleMonthData& month = *m_MonthDataList[static_cast<size_t>(m_ShowIndex)];
    m_CheckedDayData = month.GetUnPassDayData(static_cast<int>(month.m_DayDataList.size()), m_NowDate);
    UpdateDayItems(month);
    if (m_ShowIndex == 0)
        ScreenParts::SetActive(m_LeftBtn, false);
}

void DailyPuzzleUI::OnRightClick()
{
    ScreenParts::PlayClick();
    const int newest = static_cast<int>(m_MonthDataList.size()) - 1;
    if (!m_CanClickBtn || m_ShowIndex >= newest)
        return;
    if (m_ShowIndex == 0)
        ScreenParts::SetActive(m_LeftBtn, true);
    ++m_ShowIndex;
    DailyPuzzleMonthData& month = *m_MonthDataList[static_cast<size_t>(m_ShowIndex)];
    // The newest month is searched with today's day number, an older one with its length, such as
    // 30.
    const int day = m_ShowIndex == newest ? m_NowDate.Day() : static_cast<int>(month.m_DayDataList.size());
    m_CheckedDayData = month.GetUnPassDayData(day, m_NowDate);
    UpdateDayItems(month);
    if (m_ShowIndex == newest)
        ScreenParts::SetActive(m_RightBtn, false);
}

void DailyPuzzleUI::OnPlayClick()
{
    ScreenParts::PlayClick();
    if (!m_CanClickBtn || !m_CheckedDayData || m_Video.IsOut())
        return;
    if (m_CheckedDayData->CheckNeedVideo(m_NowDate)) {
        const engine::Ref<DailyPuzzleUI> self(this);
        // A false return means no video was shown, and the level then starts at once. The callback
        // ignores its argument, so the level starts after the video whatever the result.
        const bool shown = m_Video.RequestSilently("Daily", {{"daily_level", 1}}, [self](bool) {
            if (DailyPuzzleUI* me = self.Get())
                me->StartDaily();
        });
        if (shown)
            return;
    }
    StartDaily();
}

// Starts whichever day is selected at this moment, which after a video is the moment of its
// callback.
void DailyPuzzleUI::StartDaily()
{
    UIManager::Instance()->CloseUI(UIPath::PlayPanel);
    if (GameController::Instance && m_CheckedDayData)
        GameController::Instance->TryPlayDailyLevel(m_CheckedDayData);
}

} // namespace game
