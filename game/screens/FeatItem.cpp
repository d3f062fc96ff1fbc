/*
 * Draws one feat in one of three states and opens its display when the claim button is clicked.
 * Init does all the drawing from the store's record and runs again when the update event names
 * this row's type. A click books nothing here: it opens FeatDisplayPanel, which claims the tier
 * and sends the event that brings the row back to Init.
 */
#include "game/screens/FeatItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/screens/ScreenParts.h"

#include <fmt/format.h>

namespace game {

engine::SpritePtr FeatItem::TierSprite(const std::vector<engine::SpritePtr>& badges, int rewardedIndex)
{
    if (badges.empty())
        return nullptr;
    // A rewardedIndex of -1 means nothing is claimed yet and gives badge 0. The floor at 0 keeps a
    // lower value from wrapping to a huge index in the cast. With three badges, index 2 asks for a
    // fourth and gets the last.
    const size_t next = static_cast<size_t>(std::max(rewardedIndex + 1, 0));
    return next < badges.size() ? badges[next] : badges.back();
}

bool FeatItem::Init(FeatType type)
{
    featType = type;
    MahFeat* feat = DataManager::Instance ? DataManager::Instance->GetFeat(type) : nullptr;
    if (!feat) {
        engine::Log::Warning("FeatItem: no feat record for {}", EnumName(type));
        GetObject()->SetActive(false);
        return false;
    }
    GetObject()->SetActive(true);
    if (DescText)
        DescText->SetText(feat->CurrentDesc());
    if (engine::Image* badge = LimitIcon.Get(); badge && !LimitSpriteList.empty())
        badge->SetSprite(TierSprite(LimitSpriteList, feat->rewardedIndex));
    // Tested first, so a reached tier shows its button rather than a bar.
    if (feat->CanReward()) {
        ScreenParts::SetActive(CompleteText, false);
        if (SliderObj)
            SliderObj->SetActive(false);
        ScreenParts::SetActive(RewardBtn, true);
        return true;
    }
    ScreenParts::SetActive(RewardBtn, false);
    // All tiers are claimed: with three limits and rewardedIndex 2, 3 >= 3 holds. This returns
    // before CurrentLimit is asked for a next tier.
    if (feat->rewardedIndex + 1 >= static_cast<int>(feat->limitList.size())) {
        ScreenParts::SetActive(CompleteText, true);
        if (CompleteText)
            CompleteText->SetText(feat->rewardTime.value_or(""));
        if (SliderObj)
            SliderObj->SetActive(false);
        return false;
    }
    const int limit = feat->CurrentLimit();
    if (SliderObj)
        SliderObj->SetActive(true);
    // Progress 30 of 40 fills 0.75 of the bar. The fill stops at 1, and a limit of 0 gives a full
    // bar instead of a division by zero.
    if (ProgressSlider)
        ProgressSlider->SetFillAmount(limit > 0 ? std::min(static_cast<float>(feat->progress) / limit, 1.0f) : 1.0f);
    if (ProgressText)
        ProgressText->SetText(fmt::format("{}/{}", feat->progress, limit));
    ScreenParts::SetActive(CompleteText, false);
    return false;
}

void FeatItem::Start()
{
    EventManager::Instance().RegisterEvent(EventName::UI_UPDATE_FEAT_ITEM, EventCallback(this, &FeatItem::RefreshItem));
    m_Listening = true;
    ScreenParts::WireWithClick(RewardBtn, this, &FeatItem::OnRewardClick);
}

void FeatItem::OnDestroy()
{
    if (m_Listening && EventManager::CheckInstance())
        EventManager::Instance().RemoveEvent(EventName::UI_UPDATE_FEAT_ITEM,
                                             EventCallback(this, &FeatItem::RefreshItem));
    m_Listening = false;
}

void FeatItem::RefreshItem(const EventInfo& info)
{
    // The event reaches every listening row; an event without a FeatType, or with another row's
    // type, is ignored.
    const std::optional<FeatType> type = info.GetEnum<FeatType>();
    if (type && *type == featType)
        Init(featType);
}

void FeatItem::OnRewardClick()
{
    MahFeat* feat = DataManager::Instance ? DataManager::Instance->GetFeat(featType) : nullptr;
    // Checked again at the click, since the record may have changed after the row was drawn.
    if (!feat || !feat->CanReward())
        return;
    if (DataHooks::SendEvent)
        DataHooks::SendEvent("FeatItemClaimClick", EnumName(featType));
    if (UIManager::CheckInstance())
        UIManager::Instance()->ShowUI(UIPath::FeatDisplayPanel, true, UIParams{featType});
}

} // namespace game
