#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameMode.h"
#include "game/core/UIBase.h"
#include "game/screens/RewardBoxAnimator.h"
#include "game/screens/VideoReward.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

// The gift boxes of a claimed feat ("Prefabs/FeatRewardPanel"): Bomb, Highlight and Shuffle dealt to three boxes
// (one holding 1, the others 2), previewed, then opened one at a time: the first free, each further one paid by a
// rewarded video. A prop is credited the moment its opening is decided (the tap of the free box, the earned
// answer of a video), so a panel that goes while its box still animates has credited it all the same, and each
// prop once. Main thread only.
class FeatRewardPanel : public UIBase {
public:
    static constexpr const char* NoVideoText = "No video is available";

    engine::Ref<engine::Button> m_GiftBoxButton1, m_GiftBoxButton2, m_GiftBoxButton3;
    engine::Ref<engine::Button> m_GiftBoxImageButton1, m_GiftBoxImageButton2, m_GiftBoxImageButton3;
    engine::Ref<engine::Text> m_OpenText1, m_OpenText2, m_OpenText3;
    engine::Ref<engine::Image> m_AdImage1, m_AdImage2, m_AdImage3;
    engine::Ref<RewardBoxAnimator> m_BoxAnimator1, m_BoxAnimator2, m_BoxAnimator3;
    engine::Ref<engine::Button> m_ContinueButton;
    // 0 Bomb, 1 Highlight, 2 Shuffle.
    std::vector<engine::SpritePtr> m_PropIconList;

    // Deals the props to the boxes and starts their preview.
    void ShuffleBox();
    // A tap on box `index`: the free opening, or a video for the next.
    void PreOpenBox(RewardBoxAnimator* animator, int index);
    void RequestVideoAd(RewardBoxAnimator* animator);
    // Credits the prop's amount of this deal, shows it in the box and takes it out of the deal.
    void AddProps(RewardBoxAnimator* animator, bool isFree, PropType type);
    void BoxClick1() { PreOpenBox(m_BoxAnimator1.Get(), 0); }
    void BoxClick2() { PreOpenBox(m_BoxAnimator2.Get(), 1); }
    void BoxClick3() { PreOpenBox(m_BoxAnimator3.Get(), 2); }
    void ContinueClick();

    // The props not yet granted, with their amounts.
    const std::map<PropType, int>& PropDict() const { return m_PropDict; }

protected:
    void OnShow(const UIParams& Parm) override;
    void Start() override;
    void OnCloseOver() override;

private:
    std::array<RewardBoxAnimator*, 3> Animators() const;
    engine::SpritePtr IconOf(PropType type) const;
    // A uniformly drawn prop still in the deal.
    PropType DrawLeftType() const;

    std::array<engine::Ref<engine::Button>, 3> m_AdButtons;
    std::array<engine::Ref<engine::Text>, 3> m_OpenTextArray;
    std::array<engine::Ref<engine::Image>, 3> m_AdImageArray;
    std::map<PropType, int> m_PropDict;
    int m_CurrentIndex = -1;
    bool m_FreeGet = true;
    // A box's video: while it is out, taps on the other boxes ask for no second one.
    VideoRequest m_Video;
};

} // namespace game
