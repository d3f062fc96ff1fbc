/*
 * Grants quest rewards as soon as the dialog is shown. OnShow takes the list from the first
 * parameter, hides the four rows, then passes each reward to ShowAndGetProp, which shows the
 * matching row and grants in the same step. Closing therefore grants nothing; it refreshes the
 * prop counts on the game controller and closes the panel.
 */
#include "game/screens/QuestRewardDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/board/GameController.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/AnalyticsManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

void QuestRewardDialog::OnShow(const UIParams& Parm)
{
    // any_cast on a pointer gives null for another type instead of throwing, so a wrong parameter
    // ends in the warning.
    const auto* list = Parm.empty() ? nullptr : std::any_cast<std::vector<RewardInfo>>(&Parm[0]);
    if (list)
        m_RewardInfoList = *list;
    else
        engine::Log::Warning("QuestRewardDialog: no reward list given");
    // The rows are hidden first because ShowAndGetProp only turns rows on.
    for (engine::Object* row : {m_BombObj.Get(), m_HintObj.Get(), m_ShuffleObj.Get(), m_HighlightObj.Get()})
        if (row)
            row->SetActive(false);

    if (m_RewardInfoList.size() == 1) {
        const RewardInfo& reward = m_RewardInfoList.front();
        ShowAndGetProp(reward);
        if (m_RewardText)
            m_RewardText->SetText(fmt::format("You get <color=#FFB518> {0} </color> {1}", reward.m_Num,
                                              EnumName(reward.m_PropType)));
    } else {
        int sum = 0;
        for (const RewardInfo& reward : m_RewardInfoList) {
            ShowAndGetProp(reward);
            // A negative amount counts as zero in the total: amounts 2 and -1 read as 2.
            sum += std::max(reward.m_Num, 0);
        }
        // Spacing grows from 30 by 45 for each reward beyond two, up to 120: two rewards give 30,
        // three give 75, four or more give 120. An empty list makes the step -1 and stays at 30.
        const float step = (static_cast<float>(m_RewardInfoList.size()) - 2) * 0.5f;
        if (m_PropLayout)
            m_PropLayout->SetSpacing(step >= 0 ? 30 + 90 * std::min(step, 1.0f) : 30);
        if (m_RewardText)
            m_RewardText->SetText(fmt::format("You get <color=#FFB518> {0} </color> Props", sum));
    }
    Lumafen::AnalyticsManager::SendEvent("ShowQuestRewardPanel");
}

void QuestRewardDialog::ShowAndGetProp(const RewardInfo& reward)
{
    engine::Object* row = nullptr;
    engine::Text* count = nullptr;
    switch (reward.m_PropType) {
    case PropType::Bomb: row = m_BombObj.Get(); count = m_BombText.Get(); break;
    case PropType::Hint: row = m_HintObj.Get(); count = m_HintText.Get(); break;
    case PropType::Shuffle: row = m_ShuffleObj.Get(); count = m_ShuffleText.Get(); break;
    case PropType::Highlight: row = m_HighlightObj.Get(); count = m_HighlightText.Get(); break;
    }
    if (row)
        row->SetActive(true);
    if (count)
        count->SetText(std::to_string(reward.m_Num));
    RewardGrant::Grant(reward, RewardSource::Quest);
}

void QuestRewardDialog::Start()
{
    // The close step plays the click itself.
    ScreenParts::Wire(m_CloseBtn, this, &QuestRewardDialog::OnClickCloseBtn);
    ScreenParts::Wire(m_ClaimBtn, this, &QuestRewardDialog::OnClickCloseBtn);
}

void QuestRewardDialog::OnClickCloseBtn()
{
    // Both buttons share this handler, so the flag keeps a second tap from sending the event and
    // closing again.
    if (m_Closed)
        return;
    m_Closed = true;
    Lumafen::AnalyticsManager::SendEvent("QuestRewardClick");
    ScreenParts::PlayClick();
    if (GameController::Instance)
        GameController::Instance->RefreshPropCount();
    if (UIManager::CheckInstance())
        UIManager::Instance()->CloseUI(this);
}

} // namespace game
