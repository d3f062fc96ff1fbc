#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "game/core/GameMode.h"
#include "game/core/UIBase.h"
#include "game/screens/VideoReward.h"
#include "sdk/ads/AdsImpl.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

// The free-prop offer "Prefabs/FreePropPanel", opened by the level controller with [PropType] when a prop button
// is pressed with none left: one rewarded video grants that prop's video amount. Each button acts once per show:
// a second Watch while a video is out asks for nothing, and nothing acts after the grant or the close.
class FreePropPanel : public UIBase {
public:
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Button> AdWatchBtn;
    engine::Ref<engine::Image> PropImage;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::Text> RewardNumberText;
    // Prop pictures indexed by PropType.
    std::vector<engine::SpritePtr> PropList;
    PropType propType = PropType::Hint;
    int m_RewardNum = 0;

    void OnClickCloseBtn();
    void OnClickAdBtn();
    // The video's placement: the prop's member name.
    std::string GetAdRewardType() const;
    // The video's reward: the prop's currency name and the amount.
    Lumafen::RewardList GetAdRewardDict() const;

protected:
    void Start() override;
    void OnShow(const UIParams& Parm) override;

private:
    // Granted or closed: no button acts any more.
    bool m_Done = false;
    // The offer's video; its result frees the Watch button again when it was not earned.
    VideoRequest m_Video;
};

} // namespace game
