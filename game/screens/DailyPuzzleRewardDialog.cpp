/*
 * Grants a completed month's props and then shows them. ClaimAndShow claims first and opens the
 * dialog only when the claim succeeded; whether the month is complete is for the caller to decide.
 * No parameters travel to the dialog, because OnShow reads the same reward list that was granted.
 */
#include "game/screens/DailyPuzzleRewardDialog.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"

#include <algorithm>
#include <string>

namespace game {

bool DailyPuzzleRewardDialog::ClaimMonthReward(DailyPuzzleMonthData& month)
{
    if (month.m_IsRewarded)
        return false;
    month.SetRewarded();
    RewardGrant::Grant(RewardInfo::GetDailyPuzzleReward(), RewardSource::Month);
    return true;
}

void DailyPuzzleRewardDialog::ClaimAndShow(DailyPuzzleMonthData& month)
{
    if (ClaimMonthReward(month))
        UIManager::Instance()->ShowUI(UIPath::DailyPuzzleRewardDialog, true, UIParams{});
}

// The scale drops by 0.15 for each row beyond two and stops at four: counts up to 2 give 1, 3
// gives x = 0.5 and so 0.85, 4 or more give 0.7.
float DailyPuzzleRewardDialog::RowScale(int count)
{
    const float x = (count - 2) * 0.5f;
    return x >= 0 ? 1 - 0.3f * std::min(x, 1.0f) : 1;
}

void DailyPuzzleRewardDialog::Start()
{
    ScreenParts::Wire(m_CloseBtn, this, &DailyPuzzleRewardDialog::OnClickClose);
    ScreenParts::Wire(m_GetRewardBtn, this, &DailyPuzzleRewardDialog::OnClickClose);
}

void DailyPuzzleRewardDialog::OnShow(const UIParams& /*Parm*/)
{
    const engine::Ref<engine::Object>* rows[] = {&m_BombObj, &m_HintObj, &m_ShuffleObj, &m_HighlightObj};
    const engine::Ref<engine::Text>* texts[] = {&m_BombText, &m_HintText, &m_ShuffleText, &m_HighlightText};
    for (const auto* row : rows)
        ScreenParts::SetActive(*row, false);
    const std::vector<RewardInfo> rewards = RewardInfo::GetDailyPuzzleReward();
    if (m_PropParent) {
        const float s = RowScale(static_cast<int>(rewards.size()));
        m_PropParent->GetTransform()->SetLocalScale({s, s, s});
    }
    for (const RewardInfo& reward : rewards) {
        // The prop type's number picks the row, so both arrays must keep the order of that enum; a
        // type past the last row is skipped.
        const auto index = static_cast<size_t>(reward.m_PropType);
        if (index >= std::size(rows))
            continue;
        ScreenParts::SetActive(*rows[index], true);
        if (*texts[index])
            (*texts[index])->SetText("x " + std::to_string(reward.m_Num));
    }
}

void DailyPuzzleRewardDialog::OnClickClose()
{
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
}

} // namespace game
