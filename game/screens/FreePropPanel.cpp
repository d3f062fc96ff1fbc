/*
 * Offers one prop for one rewarded video. OnShow takes the prop type and sets the amount, picture
 * and texts; the Watch button requests the video, and an earned answer grants the prop and closes
 * the panel. m_Done is shared by both buttons and the answer, so once the offer is settled further
 * taps do nothing.
 */
#include "game/screens/FreePropPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/EnumNames.h"
#include "game/core/StringUtil.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/VideoReward.h"
#include "sdk/core/AnalyticsManager.h"

#include <algorithm>
#include <cctype>

namespace game {

void FreePropPanel::Start()
{
    ScreenParts::Wire(CloseBtn, this, &FreePropPanel::OnClickCloseBtn);
    ScreenParts::Wire(AdWatchBtn, this, &FreePropPanel::OnClickAdBtn);
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::ShowFreePropPanel);
}

void FreePropPanel::OnShow(const UIParams& Parm)
{
    // The exact type check keeps any_cast from throwing. With a missing or different parameter the
    // panel goes on with the type it already holds, Hint at first.
    if (!Parm.empty() && Parm[0].type() == typeid(PropType))
        propType = std::any_cast<PropType>(Parm[0]);
    else
        engine::Log::Warning("FreePropPanel: expected a PropType as its parameter; offering {}", EnumName(propType));
    m_RewardNum = RewardInfo::GetVideoPropRewardNum(propType);
    const size_t index = static_cast<size_t>(propType);
    if (engine::Image* image = PropImage.Get(); image && index < PropList.size()) {
        image->SetSprite(PropList[index]);
        image->SetNativeSize();
    }
    if (engine::Text* number = RewardNumberText.Get())
        number->SetText(std::to_string(m_RewardNum));
    // For Bomb this gives "FREE BOMB", used as the title and again inside the coloured part of the
    // sentence below.
    const std::string title = "FREE " + StringUtil::ToUpper(EnumName(propType));
    if (engine::Text* text = TitleText.Get())
        text->SetText(title);
    if (engine::Text* text = RewardText.Get())
        text->SetText("Watch a video to get <color=#FFB518>a " + title + "</color> !");
}

void FreePropPanel::OnClickAdBtn()
{
    if (m_Done || m_Video.IsOut())
        return;
    ScreenParts::PlayClick();
    // Copied into the handler, so the grant needs nothing from the panel.
    const RewardInfo reward{propType, m_RewardNum};
    engine::Ref<FreePropPanel> self = this;
    m_Video.Request(GetAdRewardType(), GetAdRewardDict(), [self, reward](bool earned) {
        if (!earned)
            return;
        // Granted before the panel is looked up: a player who closed the panel during the video
        // still gets the prop.
        RewardGrant::Grant(reward, RewardSource::GameVideo);
        if (FreePropPanel* panel = self.Get()) {
            // Set before closing, so a tap on either button while the panel closes is ignored.
            panel->m_Done = true;
            UIManager::Instance()->CloseUI(panel);
        }
    });
}

void FreePropPanel::OnClickCloseBtn()
{
    if (m_Done)
        return;
    m_Done = true;
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
}

std::string FreePropPanel::GetAdRewardType() const
{
    return EnumName(propType);
}

Lumafen::RewardList FreePropPanel::GetAdRewardDict() const
{
    Lumafen::RewardList rewards;
    // A prop without a matching resource leaves the list empty.
    if (const auto resource = RewardGrant::ResourceOf(propType))
        rewards[EnumName(*resource)] = m_RewardNum;
    return rewards;
}

} // namespace game
