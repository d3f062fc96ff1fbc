#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "game/core/UIBase.h"

#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

class RateStar;

// A five-star rating dialog "Prefabs/RateDialog" (nothing in the game opens it). Pointing at a star rates that
// many; submit sends fewer than five stars to the feedback mail and five to the store, then remembers that the
// player rated; close puts the rating reminder off. Each of the two buttons acts once.
class RateDialog : public UIBase {
public:
    static constexpr int StarCount = 5;

    std::vector<engine::Ref<RateStar>> m_RateStars;
    engine::Ref<engine::Image> m_SubmitImage;
    engine::Ref<engine::Button> m_SubmitBtn;
    engine::Ref<engine::Button> m_CloseBtn;
    engine::SpritePtr m_DisableSprite;
    engine::SpritePtr m_EnableSprite;
    int m_StarNum = 0;

    // Fills the stars below `starNum`; submit is enabled only with a rating.
    void UpdateStarUI(int starNum);
    void OnClickSubmitBtn();
    void OnClickCloseBtn();
    void SetAppRateInfo();
    // The store page; nothing on this platform.
    void GotoStore() {}

protected:
    void Start() override;
    void OnShow(const UIParams& Parm) override;

private:
    bool m_Done = false;
};

} // namespace game
