/*
 * Runs the three gift boxes from deal to close. ShuffleBox fills m_PropDict, the props still to be
 * won, and starts the previews; a tap then goes through PreOpenBox, which opens the first box free
 * and sends later ones to RequestVideoAd. Both paths end in AddProps, which takes the prop out of
 * m_PropDict before granting it. A video's answer can outlive the panel, so its handler holds a
 * checked reference and its own copy of the reward.
 */
#include "game/screens/FeatRewardPanel.h"


#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/UIManager.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/VideoReward.h"
#include "sdk/core/AnalyticsManager.h"


namespace game {

namespace {

void SetScale(engine::Component* component, float scale)
{
    if (component)
        component->GetTransform()->SetLocalScale(engine::Vector3::One() * scale);
}

} // namespace

std::array<RewardBoxAnimator*, 3> FeatRewardPanel::Animators() const
{
    // The order is that of the box indices 0 to 2 used by the clicks, the buttons and the deal.
    return {m_BoxAnimator1.Get(), m_BoxAnimator2.Get(), m_BoxAnimator3.Get()};
}

engine::SpritePtr FeatRewardPanel::IconOf(PropType type) const
{
    size_t index = 0;
    switch (type) {
    case PropType::Bomb: index = 0; break;
    case PropType::Highlight: index = 1; break;
    case PropType::Shuffle: index = 2; break;
    case PropType::Hint: return nullptr;
    }
    // A list with too few pictures gives no sprite instead of reading past its end; Hint is not
    // dealt here and has none.
    return index < m_PropIconList.size() ? m_PropIconList[index] : nullptr;
}

void FeatRewardPanel::OnShow(const UIParams& /*Parm*/)
{
    ShuffleBox();
}

void FeatRewardPanel::Start()
{
    const std::array<engine::Button*, 3> boxButtons{
        m_GiftBoxButton1.Get(), m_GiftBoxButton2.Get(), m_GiftBoxButton3.Get()};
    const std::array<engine::Button*, 3> imageButtons{
        m_GiftBoxImageButton1.Get(), m_GiftBoxImageButton2.Get(), m_GiftBoxImageButton3.Get()};
    const std::array<void (FeatRewardPanel::*)(), 3> clicks{
        &FeatRewardPanel::BoxClick1, &FeatRewardPanel::BoxClick2, &FeatRewardPanel::BoxClick3};
    // A box can be tapped on its button or on its picture, with the same handler for both. Just
    // the button is scaled to 0, to grow in through the callback ShuffleBox hands to the preview.
    for (size_t i = 0; i < 3; ++i) {
        ScreenParts::WireWithClick(boxButtons[i], this, clicks[i]);
        ScreenParts::WireWithClick(imageButtons[i], this, clicks[i]);
        SetScale(boxButtons[i], 0);
    }
    ScreenParts::WireWithClick(m_ContinueButton, this, &FeatRewardPanel::ContinueClick);
    SetScale(m_ContinueButton.Get(), 0);
    m_AdButtons = {m_GiftBoxButton1, m_GiftBoxButton2, m_GiftBoxButton3};
    m_OpenTextArray = {m_OpenText1, m_OpenText2, m_OpenText3};
    m_AdImageArray = {m_AdImage1, m_AdImage2, m_AdImage3};
    for (size_t i = 0; i < 3; ++i) {
        ScreenParts::SetActive(m_OpenTextArray[i].Get(), true);
        ScreenParts::SetActive(m_AdImageArray[i].Get(), false);
    }
}

void FeatRewardPanel::ShuffleBox()
{
    const std::vector<RewardInfo> deal = RewardInfo::GetFeatBoxReward();
    const std::array<RewardBoxAnimator*, 3> animators = Animators();
    const engine::Vector3 middle = animators[1] ? animators[1]->m_InitPosition : engine::Vector3{};
    engine::Ref<FeatRewardPanel> self = this;
    for (size_t i = 0; i < deal.size() && i < animators.size(); ++i) {
        // Recorded before the animator check, so a prop dealt to a missing box stays in the deal
        // and can still be drawn.
        m_PropDict[deal[i].m_PropType] = deal[i].m_Num;
        if (!animators[i])
            continue;
        std::function<void()> done;
        // One box carries the callback, so the three buttons are scaled up once and not once per
        // box.
        if (i == 0)
            done = [self] {
                if (!self)
                    return;
                for (engine::Button* button :
                     {self->m_GiftBoxButton1.Get(), self->m_GiftBoxButton2.Get(), self->m_GiftBoxButton3.Get()})
                    if (button)
                        engine::DOScale(button->GetTransform(), 1.0f, 0.3f);
            };
        animators[i]->PreShow(IconOf(deal[i].m_PropType), deal[i].m_Num, middle, std::move(done));
    }
}

// Needs a deal that is not empty, since begin() of an empty map cannot be dereferenced; both
// callers check first. With Highlight and Shuffle left, the offset 0 or 1 picks between them. The
// draw does not look at which box was tapped or what its preview showed.
PropType FeatRewardPanel::DrawLeftType() const
{
    auto it = m_PropDict.begin();
    std::advance(it, engine::Random::Range(0, static_cast<int>(m_PropDict.size())));
    return it->first;
}

void FeatRewardPanel::PreOpenBox(RewardBoxAnimator* animator, int index)
{
    if (!animator || index < 0 || index >= 3)
        return;
    engine::Button* button = m_AdButtons[index].Get();
    // An inactive button marks a box already opened, because both the free opening and an earned
    // video switch it off.
    if (!button || !button->GetObject()->ActiveSelf() || !animator->CanClick())
        return;
    // One box animates at a time; a tap during another box's animation is dropped, not queued.
    for (RewardBoxAnimator* box : Animators())
        if (box && box->IsPlaying())
            return;
    if (m_PropDict.empty() || m_Video.IsOut())
        return;
    // Set before the video branch, because RequestVideoAd reads the box index from this field.
    m_CurrentIndex = index;
    if (!m_FreeGet) {
        RequestVideoAd(animator);
        return;
    }
    // Cleared before anything is granted, so the next tap can only take the video branch.
    m_FreeGet = false;
    button->GetObject()->SetActive(false);
    // Credits and fills the box before it opens, so the prop does not depend on the animation
    // reaching its end.
    AddProps(animator, true, DrawLeftType());
    engine::Ref<FeatRewardPanel> self = this;
    animator->Play(
        [self, index] {
            if (!self)
                return;
            if (self->m_ContinueButton)
                engine::DOScale(self->m_ContinueButton->GetTransform(), 1.0f, 0.3f);
            // Once the free box is open the other two change from their open text to the ad
            // picture: for index 0 those are boxes 1 and 2.
            for (int other = 0; other < 3; ++other) {
                if (other == index)
                    continue;
                ScreenParts::SetActive(self->m_OpenTextArray[other].Get(), false);
                ScreenParts::SetActive(self->m_AdImageArray[other].Get(), true);
            }
        },
        nullptr);
    Lumafen::AnalyticsManager::SendEvent("FeatRewardFreeClick");
}

void FeatRewardPanel::RequestVideoAd(RewardBoxAnimator* animator)
{
    if (m_PropDict.empty())
        return;
    // Drawn before the video starts, so the reward named in the request is the one credited on the
    // answer. Type, amount and index are captured by value because the panel and its map may be
    // gone by then.
    const PropType type = DrawLeftType();
    const int amount = m_PropDict[type];
    const int index = m_CurrentIndex;
    engine::Ref<FeatRewardPanel> self = this;
    engine::Ref<RewardBoxAnimator> box = animator;
    // The answer may come after the panel has gone; it still credits, once.
    auto handler = [self, box, type, amount, index](bool earned) {
        if (earned) {
            Lumafen::AnalyticsManager::SendEvent("FeatRewardAdClick");
            // With the panel alive the prop goes through AddProps, and only while it is still in
            // the deal. With the panel gone there is no deal to update, so the captured amount is
            // granted directly.
            if (self && self->m_PropDict.count(type)) {
                self->AddProps(box.Get(), false, type);
                if (box)
                    box->Play(nullptr, nullptr);
            } else if (!self) {
                RewardGrant::Grant(RewardInfo{type, amount}, RewardSource::FeatVideo);
            }
        }
        // An earned video hides the button and so marks the box as opened; otherwise the button
        // stays active and the box can be tried again.
        if (self && index >= 0 && index < 3)
            ScreenParts::SetActive(self->m_AdButtons[index].Get(), !earned);
    };
    const Lumafen::RewardList rewards{{std::string(EnumName(type)), amount}};
    m_Video.Request("Feat", rewards, std::move(handler), NoVideoText);
}

void FeatRewardPanel::AddProps(RewardBoxAnimator* animator, bool isFree, PropType type)
{
    const auto found = m_PropDict.find(type);
    if (found == m_PropDict.end())
        return;
    // The amount is copied first because erasing invalidates the iterator. The erase precedes the
    // grant, so a second call for the same type finds nothing and returns.
    const int amount = found->second;
    m_PropDict.erase(found);
    RewardGrant::Grant(RewardInfo{type, amount}, isFree ? RewardSource::FeatFree : RewardSource::FeatVideo);
    if (animator)
        animator->SetCount(IconOf(type), amount);
}

void FeatRewardPanel::ContinueClick()
{
    if (UIManager::CheckInstance())
        UIManager::Instance()->CloseUI(this);
}

void FeatRewardPanel::OnCloseOver()
{
    // Stops scale tweens still running on these buttons when the panel closes.
    for (engine::Button* button : {m_GiftBoxButton1.Get(), m_GiftBoxButton2.Get(), m_GiftBoxButton3.Get(),
                                   m_ContinueButton.Get()})
        if (button)
            engine::Tweens::Kill(button->GetTransform());
}

} // namespace game
