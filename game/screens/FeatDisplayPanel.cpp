/*
 * Presents one feat and, on a click, turns it into a claimed tier. OnShow looks the feat up and
 * picks ShowCards or ShowIcon by whether FeatRewardCard has a style for its type; both set the
 * pieces to their starting pose and tween them back to their places in the prefab. OnClaimClick
 * then closes the panel, books the tier, opens the reward panel and sends the refresh events, in
 * that order. It acts only after OnShow has found a feat, which m_HasFeat records.
 */
#include "game/screens/FeatDisplayPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "game/core/AssetBundleManager.h"
#include "game/core/AudioModule.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/screens/FeatItem.h"
#include "game/screens/ScreenParts.h"

#include <string>

namespace game {

using engine::Ease;
using engine::Vector3;

namespace {

// Fading needs a CanvasGroup, so one is added to an object that lacks it.
engine::CanvasGroup* GroupOf(engine::Object* object)
{
    auto* group = object->GetComponent<engine::CanvasGroup>();
    return group ? group : object->AddComponent<engine::CanvasGroup>();
}

void SendOne(const std::string& name, const std::string& value)
{
    // The hook may be unset, in which case the event is dropped.
    if (DataHooks::SendEvent)
        DataHooks::SendEvent(name, value);
}

} // namespace

void FeatDisplayPanel::OnShow(const UIParams& Parm)
{
    // One full turn in 8 s, repeated without end. Linear easing keeps the speed even where one
    // loop meets the next; OnCloseOver has to stop it.
    if (engine::Object* light = LightObj.Get())
        engine::DOLocalRotate(light->GetTransform(), Vector3{0, 0, -360}, 8.0f)
            .SetRelative()
            .SetLoops(-1, engine::LoopType::Restart)
            .SetEase(Ease::Linear);
    ScreenParts::WireWithClick(ClaimBtn, this, &FeatDisplayPanel::OnClaimClick);
    const FeatType* shown = Parm.empty() ? nullptr : std::any_cast<FeatType>(&Parm[0]);
    MahFeat* feat = shown && DataManager::Instance ? DataManager::Instance->GetFeat(*shown) : nullptr;
    if (!feat) {
        engine::Log::Warning("FeatDisplayPanel: no feat to show");
        return;
    }
    m_HasFeat = true;
    // Set before the branch below, since ShowCards and ShowIcon read it.
    type = *shown;
    if (FeatDescText)
        FeatDescText->SetText(feat->CurrentDesc());
    if (FeatRewardCard::StyleOf(type))
        ShowCards();
    else
        ShowIcon();
}

void FeatDisplayPanel::ShowCards()
{
    if (FeatIconImage)
        FeatIconImage->GetObject()->SetActive(false);
    if (RewardCardGroup)
        RewardCardGroup->SetActive(true);
    const int style = *FeatRewardCard::StyleOf(type);
    cardBundle = AssetBundleManager::LoadAssetBundle("card_" + std::to_string(style));
    for (FeatRewardCard* card : {CardLeft.Get(), CardRight.Get()})
        if (card)
            card->Init(type, cardBundle);
    // Comes after both cards have been initialised from the bundle; unloading earlier would leave
    // them nothing to load from.
    if (cardBundle)
        cardBundle->Unload(false);

    engine::Sequence fly = engine::Tweens::NewSequence();
    fly.SetTarget(GetObject());
    struct Flight {
        FeatRewardCard* card;
        float at;
        float angle;
        Vector3 from;
    };
    // The right card starts at 0.2 s and the left at 0.3 s, each flying for 0.35 s, so they land
    // at 0.55 s and 0.65 s.
    const Flight flights[] = {{CardRight.Get(), 0.2f, -13.5f, {300, 500, 0}}, {CardLeft.Get(), 0.3f, 7.0f, {-300, 500, 0}}};
    for (const Flight& flight : flights) {
        if (!flight.card)
            continue;
        engine::Transform* t = flight.card->GetTransform();
        // The resting place is read before the card is moved, because the tween has to bring it
        // back there. The left card starts 300 to the left of it and 500 above.
        const Vector3 place = t->LocalPosition();
        engine::CanvasGroup* group = GroupOf(flight.card->GetObject());
        t->SetLocalScale(Vector3::One() * 2);
        t->SetLocalEulerAngles({0, 0, 90});
        t->SetLocalPosition(place + flight.from);
        // Invisible from the start, so the card is not seen waiting in its raised pose before its
        // flight begins.
        group->SetAlpha(0);
        fly.Insert(flight.at, engine::DOLocalRotate(t, Vector3{0, 0, flight.angle}, 0.35f).SetEase(Ease::Linear));
        fly.Insert(flight.at, engine::DOScale(t, 1.0f, 0.35f).SetEase(Ease::InOutBack));
        fly.Insert(flight.at, engine::DOLocalMove(t, place, 0.35f).SetEase(Ease::InCubic));
        fly.Insert(flight.at, engine::DOFade(group, 1.0f, 0.35f).SetEase(Ease::InCubic));
    }
    // Plays once, when the later card has landed.
    fly.OnComplete([] { AudioModule::Instance().PlayAudioEffect("match_pair"); });
}

void FeatDisplayPanel::ShowIcon()
{
    if (RewardCardGroup)
        RewardCardGroup->SetActive(false);
    engine::Image* icon = FeatIconImage.Get();
    if (!icon)
        return;
    icon->GetObject()->SetActive(true);
    const std::vector<engine::SpritePtr>* badges = nullptr;
    // Index 4 stands for the feats that the switch does not name. A daily feat has an icon but no
    // badge list, so its badge is hidden.
    size_t sprite = 4;
    switch (type) {
    case FeatType::RelaxLevel: sprite = 1; badges = &FeatRelaxLimitList; break;
    case FeatType::ComboLevel: sprite = 2; badges = &FeatComboLimitList; break;
    case FeatType::HeroLevel: sprite = 3; badges = &FeatHeroLimitList; break;
    case FeatType::DailyLevel: sprite = 0; break;
    default: break;
    }
    if (sprite < FeatSpriteList.size())
        icon->SetSprite(FeatSpriteList[sprite]);
    if (engine::Image* limit = FeatLimitImage.Get()) {
        const MahFeat* feat = DataManager::Instance ? DataManager::Instance->GetFeat(type) : nullptr;
        const bool show = badges && !badges->empty() && feat;
        limit->GetObject()->SetActive(show);
        // The badge is that of the tier about to be claimed: a Hero feat with rewardedIndex 1
        // shows FeatHeroLimitList[2].
        if (show)
            limit->SetSprite(FeatItem::TierSprite(*badges, feat->rewardedIndex));
    }
    // Follows SetSprite, so that the size is taken from the new picture.
    icon->SetNativeSize();
    engine::Transform* t = icon->GetTransform();
    // Read before the icon is raised by 300, as the end point of the move below.
    const Vector3 place = t->LocalPosition();
    t->SetLocalScale(Vector3::One() * 2);
    t->SetLocalPosition(place + Vector3{0, 300, 0});
    engine::DOScale(t, 1.0f, 0.35f).SetEase(Ease::InOutBack);
    engine::DOLocalMove(t, place, 0.35f).SetEase(Ease::InOutBack);
}

void FeatDisplayPanel::OnClaimClick()
{
    if (m_Claimed || !m_HasFeat)
        return;
    // Set before anything else happens, so a second click while the panel closes cannot book
    // another tier.
    m_Claimed = true;
    SendOne("FeatDisplayClaimClick", EnumName(type));
    // The panel closes whether or not the booking below succeeds.
    if (UIManager::CheckInstance())
        UIManager::Instance()->CloseUI(this);
    // The tier is booked before anything is handed out: a booking that fails opens no boxes.
    if (!DataManager::Instance || !DataManager::Instance->RewardFeat(type)) {
        engine::Log::Warning("FeatDisplayPanel: the feat {} has no tier to claim", EnumName(type));
        return;
    }
    if (UIManager::CheckInstance())
        UIManager::Instance()->ShowUI(UIPath::FeatRewardPanel, false, UIParams{});
    EventManager& bus = EventManager::Instance();
    // Sent after the booking, so that listeners redraw from the new state. The last event carries
    // the type, by which FeatItem picks out the row to redraw.
    bus.TriggerEvent(EventName::UI_UPDATE_EVENTS_RED_POINT);
    bus.TriggerEvent(EventName::UI_UPDATE_PLAY_RED_POINT);
    bus.TriggerEvent(EventName::UI_UPDATE_FEAT_ITEM, type);
}

void FeatDisplayPanel::OnCloseOver()
{
    if (engine::Object* light = LightObj.Get())
        engine::Tweens::Kill(light->GetTransform());
}

} // namespace game
