/*
 * Shows a list of earned props and hands them out once the player picks a button. OnShow() stores
 * the list from the untyped parameters and fills one row per prop plus a summary line; the click
 * handlers later grant from that list. A plain claim grants and closes at once, while the video
 * path waits for a callback that carries its own copy of the list. Both paths check m_Done and
 * m_Video first, so neither can start while the other is under way.
 */
#include "game/screens/CompleteRewardPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/EnumNames.h"
#include "game/core/UIManager.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/VideoReward.h"
#include "sdk/core/AnalyticsManager.h"

#include <algorithm>

namespace game {

void CompleteRewardPanel::Start()
{
    // Closing counts as claiming: the two closing buttons share the claim handler, so leaving the
    // panel by them still grants the rewards.
    for (const auto& button : {ShutBtn, CloseBtn, ClaimBtn})
        ScreenParts::Wire(button, this, &CompleteRewardPanel::OnClaimClick);
    ScreenParts::Wire(DoubleClaimBtn, this, &CompleteRewardPanel::OnDoubleClaimClick);
    if (engine::Button* close = CloseBtn.Get())
        close->GetObject()->SetActive(false);
    for (const auto& button : {DoubleClaimBtn, ClaimBtn})
        if (engine::Button* shown = button.Get())
            shown->GetObject()->SetActive(true);
    if (engine::Object* container = ParentContainer.Get())
        engine::RectTransform::Of(container)->SetSizeDelta({ContainerWidth, ContainerHeight});
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::ShowCompleteRewardPanel);
}

void CompleteRewardPanel::OnShow(const UIParams& Parm)
{
    m_RewardInfoList.clear();
    // The stored type must be exactly std::vector<RewardInfo>, since any_cast throws on any other.
    // A missing or different parameter leaves the list empty, and the text then reads 0 Props.
    if (!Parm.empty() && Parm[0].type() == typeid(std::vector<RewardInfo>))
        m_RewardInfoList = std::any_cast<std::vector<RewardInfo>>(Parm[0]);
    else
        engine::Log::Warning("CompleteRewardPanel: expected a list of rewards as its parameter; showing none");
    // All rows go off first because ShowPropUI() only switches rows on; a row from an earlier list
    // would otherwise stay visible.
    for (const auto& row : {m_BombObj, m_HintObj, m_ShuffleObj, m_HighlightObj})
        if (engine::Object* object = row.Get())
            object->SetActive(false);
    std::string text;
    // A single reward is named by its prop type; any other count shows the sum, so 2 bombs and 3
    // hints read as 5 Props.
    if (m_RewardInfoList.size() == 1) {
        const RewardInfo& only = m_RewardInfoList.front();
        ShowPropUI(only);
        text = "You get <color=#FFB518> " + std::to_string(only.m_Num) + " </color> " + EnumName(only.m_PropType);
    } else {
        int sum = 0;
        for (const RewardInfo& info : m_RewardInfoList) {
            ShowPropUI(info);
            sum += info.m_Num;
        }
        if (engine::HorizontalLayoutGroup* layout = m_PropLayout.Get())
            layout->SetSpacing(RowSpacing(static_cast<int>(m_RewardInfoList.size())));
        text = "You get <color=#FFB518> " + std::to_string(sum) + " </color> Props";
    }
    if (engine::Text* label = m_RewardText.Get())
        label->SetText(text);
}

float CompleteRewardPanel::RowSpacing(int count)
{
    // Three rewards give widen 0.5 and a spacing of 30 + 45 = 75. Five give 1.5, which is capped
    // at 1 and stays at 120; an empty list gives -1 and falls back to 30.
    const float widen = (count - 2) * 0.5f;
    return widen >= 0 ? 30 + 90 * std::min(widen, 1.0f) : 30;
}

void CompleteRewardPanel::ShowPropUI(const RewardInfo& info)
{
    // Both stay null for a prop type without a case, and the checks below then show nothing.
    engine::Ref<engine::Object> row;
    engine::Ref<engine::Text> count;
    switch (info.m_PropType) {
    case PropType::Bomb: row = m_BombObj, count = m_BombText; break;
    case PropType::Hint: row = m_HintObj, count = m_HintText; break;
    case PropType::Shuffle: row = m_ShuffleObj, count = m_ShuffleText; break;
    case PropType::Highlight: row = m_HighlightObj, count = m_HighlightText; break;
    }
    if (engine::Object* object = row.Get())
        object->SetActive(true);
    if (engine::Text* text = count.Get())
        text->SetText(std::to_string(info.m_Num));
}

void CompleteRewardPanel::OnClaimClick()
{
    if (m_Done || m_Video.IsOut())
        return;
    // Set before the grant, so a further tap on any of the buttons returns at the top.
    m_Done = true;
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::LevelCompleteRewardFreeClick);
    ScreenParts::PlayClick();
    RewardGrant::Grant(m_RewardInfoList, SourceOf(1));
    UIManager::Instance()->CloseUI(this);
}

void CompleteRewardPanel::OnDoubleClaimClick()
{
    if (m_Done || m_Video.IsOut())
        return;
    ScreenParts::PlayClick();
    engine::Ref<CompleteRewardPanel> self = this;
    // The callback grants from this copy, not from the panel's list, because the panel may be gone
    // when the video ends.
    const std::vector<RewardInfo> rewards = m_RewardInfoList;
    const std::string placement = AdPlacement::Reward::RelaxDoubleReward;
    m_Video.Request(placement, rewardDict(2), [self, rewards](bool earned) {
        // An unearned video leaves m_Done false, so the player can still claim or try again.
        if (!earned)
            return;
        Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::LevelCompleteRewardAdClick);
        RewardGrant::Grant(rewards, SourceOf(2));
        if (GameController* controller = GameController::Instance.Get())
            controller->CompleteNoInter();
        // Only closing needs the panel; the grant and the controller call above run without it.
        if (CompleteRewardPanel* panel = self.Get()) {
            panel->m_Done = true;
            UIManager::Instance()->CloseUI(panel);
        }
    });
}

Lumafen::RewardList CompleteRewardPanel::rewardDict(int mul) const
{
    Lumafen::RewardList rewards;
    // Props without a matching resource are left out. With mul 2, a reward of 3 hints is listed as
    // 6.
    for (const RewardInfo& info : m_RewardInfoList)
        if (const auto resource = RewardGrant::ResourceOf(info.m_PropType))
            rewards[EnumName(*resource)] = mul * info.m_Num;
    return rewards;
}

void CompleteRewardPanel::GetReward(const RewardInfo& info, int mul)
{
    RewardGrant::Grant({info}, SourceOf(mul), mul);
}

ResCart CompleteRewardPanel::GetResCart(bool isAd)
{
    return RewardGrant::TypeAndCart(isAd ? RewardSource::BlockDoubled : RewardSource::Block).second;
}

} // namespace game
