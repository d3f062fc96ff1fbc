#pragma once

#include "engine/core/Ref.h"
#include "game/board/GameController.h"
#include "game/core/UIBase.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/VideoReward.h"
#include "sdk/ads/AdsImpl.h"

#include <vector>

namespace engine {
class Button;
class HorizontalLayoutGroup;
class Object;
class Text;
} // namespace engine

namespace game {

// The reward of a finished five-level block "Prefabs/CompleteRewardPanel", opened by the success screen with
// [list of RewardInfo]: claimed as it is, or doubled by a rewarded video. Nothing is granted on show. The claim
// buttons and the double button act once per show together: a claim, or a video that is out, holds all four
// back; a video closed unearned frees them again, an earned one grants (also when the panel has meanwhile closed).
class CompleteRewardPanel : public UIBase {
public:
    static constexpr float ContainerWidth = 900;
    static constexpr float ContainerHeight = 890;

    engine::Ref<engine::Button> ShutBtn;
    engine::Ref<engine::Button> CloseBtn;
    engine::Ref<engine::Button> DoubleClaimBtn;
    engine::Ref<engine::Button> ClaimBtn;
    // The framed content; its size is set at start.
    engine::Ref<engine::Object> ParentContainer;
    engine::Ref<engine::HorizontalLayoutGroup> m_PropLayout;
    engine::Ref<engine::Object> m_BombObj;
    engine::Ref<engine::Text> m_BombText;
    engine::Ref<engine::Object> m_HintObj;
    engine::Ref<engine::Text> m_HintText;
    engine::Ref<engine::Object> m_ShuffleObj;
    engine::Ref<engine::Text> m_ShuffleText;
    engine::Ref<engine::Object> m_HighlightObj;
    engine::Ref<engine::Text> m_HighlightText;
    engine::Ref<engine::Text> m_RewardText;
    std::vector<RewardInfo> m_RewardInfoList;

    // Shows the row of the reward's prop with its amount.
    void ShowPropUI(const RewardInfo& info);
    void OnClaimClick();
    void OnDoubleClaimClick();
    // The video's reward: each prop's currency name and `mul` times its amount.
    Lumafen::RewardList rewardDict(int mul) const;
    // Grants one reward `mul` times over: reported as a plain reward for mul 1, as a video's for 2 or more.
    static void GetReward(const RewardInfo& info, int mul);
    // The analytics cart of a grant by the current mode.
    static ResCart GetResCart(bool isAd);
    // The row spacing for `count` rewards: 30, widening to 120 from two rewards to four.
    static float RowSpacing(int count);

protected:
    void Start() override;
    void OnShow(const UIParams& Parm) override;

private:
    static RewardSource SourceOf(int mul) { return mul > 1 ? RewardSource::BlockDoubled : RewardSource::Block; }

    // Claimed or granted by video: nothing acts any more.
    bool m_Done = false;
    // The doubling video.
    VideoRequest m_Video;
};

} // namespace game
