#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Base.h"
#include "game/data/MahFeat.h"

#include <memory>

namespace game {

// One tile card of the feat display: the theme's tile background and, for a tile feat, the feat's tile face.
class FeatRewardCard : public Base {
public:
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> Icon;

    // Reads the pictures from the theme's bundle; without a bundle the card keeps what it has.
    void Init(FeatType type, const std::shared_ptr<engine::AssetBundle>& bundle);
    // The tile face a tile feat names: the digits after the style digit ("Theme128" gives 28, "Theme21" 1);
    // nothing for other feats.
    static std::optional<int> TileValueOf(FeatType type);
    // The style digit of a tile feat ("Theme128" gives 1); 1 for LuckyTile; nothing for other feats.
    static std::optional<int> StyleOf(FeatType type);
};

} // namespace game
