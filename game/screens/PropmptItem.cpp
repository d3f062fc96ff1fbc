/*
 * Offers free props in return for a rewarded video. Start picks the product from the active-day
 * count and draws it; a tap turns it into a reward list for the video request, and an earned
 * result grants the props and opens the reward dialog. The product is empty until ShowProduct
 * runs, and a tap before that does nothing.
 */
#include "game/screens/PropmptItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EnumNames.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/VideoReward.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/StatusManager.h"

namespace game {

void PropmptItem::Start()
{
    ScreenParts::Wire(WatchVideoBtn, this, &PropmptItem::OnWatchVideoBtnClick);
    // The game manager's count is preferred; the SDK's own stands in when there is no manager.
    ShowProduct(GameManager::Instance ? GameManager::Instance->ActiveDay() : Lumafen::StatusManager::ActiveDays());
}

void PropmptItem::ShowProduct(int activeDay)
{
    product = FreePropProduct::ForActiveDay(activeDay);
    const char* name = "Shuffle";
    int first = product->ShuffleNum;
    size_t sprite = 0;
    // Shuffle is the default and Bomb is tested before Light, so a product with both would show as
    // Bomb. The sprite numbers are fixed positions in IconArray.
    if (product->BombNum > 0) {
        name = "Bomb";
        first = product->BombNum;
        sprite = 4;
    } else if (product->LightNum > 0) {
        name = "Light";
        first = product->LightNum;
        sprite = 6;
    }
    if (WatchVideoBtn)
        WatchVideoBtn->GetObject()->SetActive(true);
    if (DescObj)
        DescObj->SetActive(true);
    if (Name1)
        Name1->SetText(name);
    if (Name2)
        Name2->SetText("Hint");
    if (Num1)
        Num1->SetText("x " + std::to_string(first));
    if (Num2)
        Num2->SetText("x " + std::to_string(product->HintNum));
    if (Icon) {
        if (sprite < IconArray.size())
            Icon->SetSprite(IconArray[sprite]);
        else
            engine::Log::Warning("pause offer: no icon {} of {}", sprite, IconArray.size());
        Icon->SetNativeSize();
    }
}

void PropmptItem::OnWatchVideoBtnClick()
{
    if (!product || m_Video.IsOut())
        return;
    Lumafen::AnalyticsManager::SendEvent("PausePanelAdClick");
    Lumafen::RewardList rewards;
    // Prop types with no matching resource are left out of the list sent with the request, though
    // the grant still receives them.
    for (const RewardInfo& reward : product->Rewards())
        if (const std::optional<Resource> resource = RewardGrant::ResourceOf(reward.m_PropType))
            rewards[std::string(EnumName(*resource))] = reward.m_Num;
    // The lambda holds its own copy of the product and calls a static method, so the outcome reads
    // nothing from this item.
    m_Video.Request(
        Placement, rewards, [offer = *product](bool earned) { OnVideoResult(earned, offer); }, "No Video Available");
}

void PropmptItem::OnVideoResult(bool earned, const FreePropProduct& offer)
{
    if (!earned)
        return;
    Lumafen::AnalyticsManager::SendEvent("PropAdPromptClick");
    RewardGrant::Grant(offer.Rewards(), RewardSource::PauseVideo);
    UIManager::Instance()->ShowUI(UIPath::AdRewardDialog, false, UIParams{offer});
}

} // namespace game
