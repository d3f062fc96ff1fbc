#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Base.h"
#include "game/core/EventInfo.h"
#include "game/data/MahFeat.h"

#include <vector>

namespace game {

// One row of the feats list: the feat's next tier as a progress bar, a claim button once the tier is reached, or
// the date of the last claim once every tier is claimed. It redraws on "UI_UPDATE_FEAT_ITEM" with its type.
class FeatItem : public Base {
public:
    engine::Ref<engine::Object> SliderObj;
    engine::Ref<engine::Image> ProgressSlider;
    engine::Ref<engine::Text> ProgressText;
    engine::Ref<engine::Text> CompleteText;
    engine::Ref<engine::Text> DescText;
    engine::Ref<engine::Button> RewardBtn;
    engine::Ref<engine::Image> FeatIcon;
    // The tier badge; optional.
    engine::Ref<engine::Image> LimitIcon;
    std::vector<engine::SpritePtr> LimitSpriteList;
    FeatType featType = FeatType::Theme128;

    // Draws the row; true when a tier can be claimed. A feat the store does not hold hides the row.
    bool Init(FeatType type);
    void OnRewardClick();
    void RefreshItem(const EventInfo& info);

    // The badge of the tier after `rewardedIndex`, the last badge once every tier is claimed; nothing for no badges.
    static engine::SpritePtr TierSprite(const std::vector<engine::SpritePtr>& badges, int rewardedIndex);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool m_Listening = false;
};

} // namespace game
