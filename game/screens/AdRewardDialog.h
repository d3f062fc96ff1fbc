#pragma once

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "game/core/Base.h"
#include "game/core/UIBase.h"
#include "game/screens/RewardInfo.h"

#include <array>
#include <optional>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// One row of the pause offer's dialog: a prop picture and its count.
class PropPsItem : public Base {
public:
    engine::Ref<engine::Image> m_PropImage;
    engine::Ref<engine::Text> m_NumText;

    // The sprite at its native size and "x {number}".
    void Init(int number, const engine::SpritePtr& icon);
};

// What the pause offer gave ("Prefabs/AdRewardDialog", opened with the offer as its only parameter): one row per
// granted prop, Highlight, Bomb, Shuffle, then Hint. The grant happened before it opened, so both buttons only
// close it.
class AdRewardDialog : public UIBase {
public:
    engine::TemplateBuilder SaleItemPrefab;
    engine::Ref<engine::Object> SaleItemContainer;
    engine::Ref<engine::Button> CloseBtn, ClaimBtn;
    // Highlight, Bomb, Shuffle, Hint.
    std::array<engine::SpritePtr, 4> PropSprites;
    std::optional<FreePropProduct> m_Product;

    // The rows made, in order.
    const std::vector<engine::Ref<PropPsItem>>& Rows() const { return m_Rows; }

protected:
    void OnShow(const UIParams& Parm) override;
    void Start() override;

private:
    std::vector<engine::Ref<PropPsItem>> m_Rows;
};

} // namespace game
