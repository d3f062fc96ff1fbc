/*
 * Draws one calendar day and plays its change from unsolved to solved. Show() sets the whole look
 * from the day's data and ends in SetCheckedState(), which can also be called alone when the
 * selection moves. After a win, CompleteAniStart() puts back the earlier look and CompleteAniEnd()
 * switches to the new one and pops the stars. A tap hands the stored day to the callback given to
 * Init().
 */
#include "game/screens/DailyPuzzleItem.h"

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenParts.h"

#include <string>

namespace game {

void DailyPuzzleItem::Init(std::function<void(const DailyPuzzleDayPtr&)> checkAction)
{
    m_CheckAction = std::move(checkAction);
}

void DailyPuzzleItem::Start()
{
    ScreenParts::Wire(m_Btn, this, &DailyPuzzleItem::OnClick);
}

void DailyPuzzleItem::OnClick()
{
    ScreenParts::PlayClick();
    if (m_CheckAction)
        m_CheckAction(m_Data);
}

void DailyPuzzleItem::Show(DailyPuzzleDayPtr day, bool canPlay, bool isChecked)
{
    m_Data = std::move(day);
    if (!m_Data) {
        GetObject()->SetActive(false);
        return;
    }
    GetObject()->SetActive(true);
    if (m_DayText)
        m_DayText->SetText(std::to_string(m_Data->Date().Day()));
    if (m_Data->IsPass()) {
        // A passed day can be tapped whatever canPlay says.
        if (m_Btn)
            m_Btn->SetInteractable(true);
        if (m_DayText)
            m_DayText->SetColor({1, 1, 1, 1});
        ScreenParts::SetActive(m_PassObj, true);
        ScreenParts::SetActive(m_ProgressObj, false);
        for (const auto& star : m_StarList)
            ScreenParts::SetActive(star, true);
        ColourStars(m_Data->StarNum());
    } else {
        if (m_Btn)
            m_Btn->SetInteractable(canPlay);
        if (m_DayText)
            m_DayText->SetColor(canPlay ? TextUnPassColor : TextUnlockedColor);
        ScreenParts::SetActive(m_PassObj, false);
        // The ring shows only for a day with a saved board; without one the fill amount is left
        // untouched.
        const bool hasBoard = m_Data->History().has_value();
        ScreenParts::SetActive(m_ProgressObj, hasBoard);
        if (hasBoard && m_ProgressImage)
            m_ProgressImage->SetFillAmount(m_Data->GetProgress());
        for (const auto& star : m_StarList)
            ScreenParts::SetActive(star, false);
    }
    // Has to come last: for a passed and selected day it turns the progress ring back on, which
    // the branch above has just hidden.
    SetCheckedState(isChecked);
}

void DailyPuzzleItem::SetCheckedState(bool isChecked)
{
    // A passed day marks its selection with a full progress ring in place of the checked object.
    // Days not yet passed use the checked object, which leaves the ring free for real progress.
    if (m_Data && m_Data->IsPass()) {
        ScreenParts::SetActive(m_CheckedObj, false);
        ScreenParts::SetActive(m_ProgressObj, isChecked);
        if (isChecked && m_ProgressImage)
            m_ProgressImage->SetFillAmount(1);
        return;
    }
    ScreenParts::SetActive(m_CheckedObj, isChecked);
}

void DailyPuzzleItem::CompleteAniStart(bool isOldPass, int oldStarNum, bool isChecked)
{
    ScreenParts::SetActive(m_PassObj, isOldPass);
    for (const auto& star : m_StarList)
        ScreenParts::SetActive(star, true);
    ColourStars(oldStarNum);
    // The day's data may already say passed, and SetCheckedState() would then draw the full ring.
    // The mark of an unsolved day is set by hand here, and CompleteAniEnd() swaps it.
    if (isChecked) {
        ScreenParts::SetActive(m_CheckedObj, true);
        ScreenParts::SetActive(m_ProgressObj, false);
    }
}

void DailyPuzzleItem::CompleteAniEnd(bool isChecked)
{
    ScreenParts::SetActive(m_PassObj, true);
    SetCheckedState(isChecked);
    PlayStarAni();
}

void DailyPuzzleItem::PlayStarAni()
{
    // Stops a run still in progress, so that two sequences never scale the same stars.
    m_StarSequence.Kill();
    m_StarSequence = engine::Tweens::NewSequence();
    const int stars = m_Data ? m_Data->StarNum() : 0;
    // Bounded by both the earned stars and the star images, so a count above three cannot run past
    // the array.
    for (int k = 0; k < stars && k < static_cast<int>(m_StarList.size()); ++k) {
        engine::Image* star = m_StarList[static_cast<size_t>(k)].Get();
        if (!star)
            continue;
        engine::Transform* transform = star->GetTransform();
        const engine::Ref<engine::Image> ref(star);
        engine::Tween up = engine::DOScale(transform, 1.3f, 0.2f);
        // Done when the star's turn comes, not now, so later stars keep their old colour until
        // then. Resetting the scale also clears what a killed run left behind.
        up.SetEase(engine::Ease::InOutCubic).OnStart([ref] {
            if (engine::Image* s = ref.Get()) {
                s->GetTransform()->SetLocalScale({1, 1, 1});
                s->GetObject()->SetActive(true);
                s->SetColor(UnlockedColor);
            }
        });
        // Each star has a slot of 0.4 seconds, 0.2 up and 0.2 down. The third, k = 2, grows from
        // 0.8 to 1.0 and is back to size at 1.2.
        m_StarSequence.Insert(k * 0.4f, up);
        m_StarSequence.Insert(k * 0.4f + 0.2f,
                              engine::DOScale(transform, 1.0f, 0.2f).SetEase(engine::Ease::InOutCubic));
    }
}

void DailyPuzzleItem::ColourStars(int lit)
{
    // With lit 2, stars 0 and 1 are lit and star 2 is locked. The index is cast to int so that a
    // negative count lights none; an unsigned comparison would light them all.
    for (size_t k = 0; k < m_StarList.size(); ++k)
        if (m_StarList[k])
            m_StarList[k]->SetColor(static_cast<int>(k) < lit ? UnlockedColor : LockedColor);
}

} // namespace game
