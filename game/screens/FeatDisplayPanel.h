#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIBase.h"
#include "game/data/MahFeat.h"
#include "game/screens/FeatRewardCard.h"

#include <memory>
#include <vector>

namespace game {

// The feat display ("Prefabs/FeatDisplayPanel", parameters [FeatType]): the feat flies in, as two tile cards for
// the tile and lucky-tile feats, else as its icon with its tier badge, under a turning light. Its claim button
// books the next tier first and opens the gift boxes only when that booking succeeded. Main thread only.
class FeatDisplayPanel : public UIBase {
public:
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Image> FeatIconImage;
    engine::Ref<engine::Image> FeatLimitImage;
    engine::Ref<engine::Text> FeatDescText;
    engine::Ref<engine::Object> LightObj;
    engine::Ref<engine::Object> RewardCardGroup;
    engine::Ref<FeatRewardCard> CardLeft;
    engine::Ref<FeatRewardCard> CardRight;
    // Icons: 0 daily, 1 Relax, 2 Combo, 3 Hero, 4 combo streak.
    std::vector<engine::SpritePtr> FeatSpriteList;
    std::vector<engine::SpritePtr> FeatRelaxLimitList;
    std::vector<engine::SpritePtr> FeatComboLimitList;
    std::vector<engine::SpritePtr> FeatHeroLimitList;
    FeatType type = FeatType::Theme128;
    std::shared_ptr<engine::AssetBundle> cardBundle;

    // Books the shown feat's next tier; on success opens the gift boxes and tells the lists, else opens nothing.
    // Acts once per show.
    void OnClaimClick();

protected:
    void OnShow(const UIParams& Parm) override;
    void OnCloseOver() override;

private:
    void ShowCards();
    void ShowIcon();

    bool m_HasFeat = false;
    bool m_Claimed = false;
};

} // namespace game
