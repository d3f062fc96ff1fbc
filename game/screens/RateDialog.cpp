/*
 * Turns pointer movement over the stars into a rating and acts on it once. Each star gets its
 * 1-based number and a callback into UpdateStarUI, which stores the rating and redraws the stars
 * and the submit button; OnShow resets it to zero. Submit and close share m_Done, so whichever
 * comes first blocks the other.
 */
#include "game/screens/RateDialog.h"

#include "engine/app/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/UIManager.h"
#include "game/data/DataHooks.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/RateStar.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/StatusManager.h"

#include <string>

namespace game {

void RateDialog::Start()
{
    ScreenParts::Wire(m_SubmitBtn, this, &RateDialog::OnClickSubmitBtn);
    ScreenParts::Wire(m_CloseBtn, this, &RateDialog::OnClickCloseBtn);
    // Empty star slots are skipped but still counted, so the numbers follow the slot positions.
    for (size_t i = 0; i < m_RateStars.size(); ++i)
        if (RateStar* star = m_RateStars[i].Get())
            star->Init(static_cast<int>(i) + 1, [this](int n) { UpdateStarUI(n); });
}

void RateDialog::OnShow(const UIParams& /*Parm*/)
{
    UpdateStarUI(0);
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::Dialog_Rate_Show);
}

void RateDialog::UpdateStarUI(int starNum)
{
    m_StarNum = starNum;
    // Slots count from 0 and ratings from 1: a rating of 3 fills slots 0, 1 and 2 and empties the
    // rest.
    for (size_t i = 0; i < m_RateStars.size(); ++i)
        if (RateStar* star = m_RateStars[i].Get())
            star->UpdateUI(static_cast<int>(i) < starNum);
    if (engine::Image* image = m_SubmitImage.Get())
        image->SetSprite(starNum > 0 ? m_EnableSprite : m_DisableSprite);
    if (engine::Button* submit = m_SubmitBtn.Get())
        submit->SetInteractable(starNum > 0);
}

void RateDialog::OnClickSubmitBtn()
{
    if (m_Done || m_StarNum <= 0)
        return;
    m_Done = true;
    ScreenParts::PlayClick();
    if (m_StarNum < StarCount) {
        if (DataHooks::SendEvent)
            DataHooks::SendEvent(AnalyticsEvents::Click_Rate_Email, std::to_string(m_StarNum));
        Lumafen::StatusManager::Feedback();
    } else {
        Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::Click_Rate_Store);
        GotoStore();
    }
    // Both branches reach this, so a low score sent to feedback also marks the player as having
    // rated.
    PlayerDataModule::Instance().SetUserRatedApp(true);
    UIManager::Instance()->CloseUI(this);
}

void RateDialog::OnClickCloseBtn()
{
    if (m_Done)
        return;
    m_Done = true;
    ScreenParts::PlayClick();
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::Click_Rate_Close);
    SetAppRateInfo();
    UIManager::Instance()->CloseUI(this);
}

// Called on close but not on submit: a dismissal zeroes the level interval, adds one to the count
// and stores the current time, while a rating leaves all three as they were.
void RateDialog::SetAppRateInfo()
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    player.SetLevelInterval(0);
    player.SetRateNum(player.RateNum() + 1);
    player.SetRateDate(engine::Clock::Now());
}

} // namespace game
