#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "game/core/Base.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/VideoReward.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

// The pause panel's free prop offer: one Hint beside a second prop chosen by the count of active days, granted
// for a rewarded video. The offer is fixed when the item starts. Built into the pause panel's template.
class PropmptItem : public Base {
public:
    static constexpr const char* Placement = "Pause";

    engine::Ref<engine::Button> WatchVideoBtn;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name1, Name2, Num1, Num2;
    engine::Ref<engine::Object> DescObj;
    // Sprites of the offer's first prop: [0] Shuffle, [4] Bomb, [6] Highlight.
    std::vector<engine::SpritePtr> IconArray;
    std::optional<FreePropProduct> product;

    // Builds and shows the offer of `activeDay`.
    void ShowProduct(int activeDay);
    // Asks for the video; an earned one grants the offer and opens the dialog listing it.
    void OnWatchVideoBtnClick();

protected:
    void Start() override;

private:
    // The grant does not depend on the item: a pause panel closed while the video played still gets its props.
    static void OnVideoResult(bool earned, const FreePropProduct& offer);

    // The offer's video: while it is out, more taps ask for no second one.
    VideoRequest m_Video;
};

} // namespace game
