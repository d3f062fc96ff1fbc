/*
 * Supplies the animation, revive and win-count steps shared by the screens that end a level. Stars
 * must be used in order: KeepHome while they still rest in place, Reset before a showing, then
 * InsertFlyIn, which moves them away and adds their way home to the caller's sequence. The two
 * revive paths differ: VideoRevive runs the caller's action itself, while SpendRevive takes a prop
 * and leaves the revive to the caller.
 */
#include "game/screens/EndScreenKit.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/RemoteConfigDefine.h"
#include "game/data/DataHooks.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/VideoReward.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/StatusManager.h"

#include <memory>

namespace game {

void EndScreenKit::Stars::KeepHome()
{
    Home.clear();
    // An empty slot stores a zero vector so that Home[i] keeps matching List[i].
    for (const auto& star : List)
        Home.push_back(star ? star->GetTransform()->LocalPosition() : engine::Vector3{});
}

void EndScreenKit::Stars::Reset(bool hidden) const
{
    for (const auto& star : List) {
        if (!star)
            continue;
        star->GetObject()->SetActive(true);
        if (hidden)
            star->SetAlpha(0);
    }
    // InsertFlyIn looks for inactive effects, so one left on from an earlier showing would not be
    // picked again.
    for (const auto& effect : Effects)
        if (effect)
            effect->SetActive(false);
}

// The start poses are set at once, not when the tweens begin, so the stars should be at alpha 0
// beforehand. With count 3 they start at 0, 0.2 and 0.4 s, and the last lands at 0.75 s.
void EndScreenKit::Stars::InsertFlyIn(engine::Sequence& sequence, int count) const
{
    // The list is copied into the callbacks, which then do not depend on this Stars object still
    // existing at landing time.
    const std::vector<engine::Ref<engine::Object>> effects = Effects;
    for (int i = 0; i < count && i < static_cast<int>(List.size()); ++i) {
        engine::CanvasGroup* star = List[i].Get();
        if (!star)
            continue;
        engine::Transform* transform = star->GetTransform();
        const engine::Vector3 home = i < static_cast<int>(Home.size()) ? Home[i] : transform->LocalPosition();
        transform->SetLocalScale({2, 2, 2});
        transform->SetLocalEulerAngles({0, 0, 180});
        // The x offset is -300, 0 and 300 for stars 0, 1 and 2, with y 300 above home; they settle
        // at angles 15, 0 and -15.
        transform->SetLocalPosition(home + engine::Vector3{i * 300.0f - 300.0f, 300, 0});
        const float at = i * 0.2f;
        const float angle = i == 0 ? 15.0f : i == 1 ? 0.0f : -15.0f;
        sequence.Insert(at, engine::DOLocalRotate(transform, {0, 0, angle}, 0.35f).SetEase(engine::Ease::Linear));
        sequence.Insert(at, engine::DOScale(transform, 1.0f, 0.35f).SetEase(engine::Ease::InOutBack));
        sequence.Insert(at, engine::DOLocalMove(transform, home, 0.35f).SetEase(engine::Ease::InCubic));
        sequence.Insert(at, engine::DOFade(star, 1.0f, 0.35f).SetEase(engine::Ease::InCubic).OnComplete([effects] {
            ScreenParts::PlaySound("star_pop");
            for (const auto& effect : effects)
                if (effect && !effect->ActiveSelf()) {
                    effect->SetActive(true);
                    break;
                }
        }));
    }
}

engine::Sequence EndScreenKit::Entrance(engine::CanvasGroup* group, engine::Transform* card)
{
    engine::Sequence sequence = engine::Tweens::NewSequence();
    if (card)
        card->SetLocalScale({0.5f, 0.5f, 0.5f});
    if (group) {
        group->SetAlpha(0);
        sequence.Append(engine::DOFade(group, 1.0f, 0.1f));
    }
    // Join starts the scale together with the fade, so the sequence lasts 0.3 s, not 0.4.
    if (card)
        sequence.Join(engine::DOScale(card, 1.0f, 0.3f));
    return sequence;
}

void EndScreenKit::FadeOut(engine::CanvasGroup* group, float delay, std::function<void()> done)
{
    // Without a group `done` runs inside this call and the delay is not waited for.
    if (!group) {
        if (done)
            done();
        return;
    }
    engine::DOFade(group, 0.0f, 0.3f).SetDelay(delay).OnComplete(std::move(done));
}

// The Ref is taken by value because the coroutine outlives the call. It is tested at each burst,
// and without it only the sound plays. Bursts come at 2, 5, 8 s and so on.
engine::Routine EndScreenKit::Fireworks(engine::Ref<engine::ParticleSystem> firework)
{
    co_await engine::WaitForSeconds{2};
    for (;;) {
        if (firework) {
            firework->GetObject()->SetActive(true);
            firework->Restart();
        }
        ScreenParts::PlaySound("firework");
        co_await engine::WaitForSeconds{1};
        co_await engine::WaitForSeconds{2};
    }
}

void EndScreenKit::StopFireworks(engine::Component* owner, engine::RoutineHandle& routine,
                                 const engine::Ref<engine::ParticleSystem>& firework, bool effectToo)
{
    if (!routine.IsRunning()) {
        routine.Reset();
        return;
    }
    engine::Log::Info("Stop Fire");
    owner->StopRoutine(routine);
    if (effectToo && firework) {
        firework->Stop(true);
        firework->GetObject()->SetActive(false);
    }
}

void EndScreenKit::CountFirstDayWin()
{
    if (!Lumafen::StatusManager::InHours(24))
        return;
    PlayerDataModule& player = PlayerDataModule::Instance();
    const int count = player.FirstDayLevel() + 1;
    player.SetFirstDayLevel(count);
    // Testing for equality keeps later wins quiet: with a remote value of 5 the fifth win sends
    // the event and the sixth does not.
    if (count == Lumafen::FirebaseRemoteConfig::GetLongValue(RemoteConfigDefine::aeo_first_day_level,
                                                             RemoteConfigDefine::aeo_first_day_level_default))
        Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::aeo_first_day_level);
}

void EndScreenKit::ShowFailCard(engine::Object* card, const engine::Ref<engine::Button>& videoRevive,
                                const engine::Ref<engine::Button>& propRevive, engine::Text* propNum)
{
    for (const auto& button : {videoRevive, propRevive})
        if (button)
            button->GetObject()->SetActive(true);
    if (card)
        engine::RectTransform::Of(card)->SetSizeDelta({960, 1060});
    const int props = PlayerDataModule::Instance().RevivePropCount();
    if (propNum)
        propNum->SetText(std::to_string(props));
    // With none left the button still takes taps: the tap is reported and then does nothing.
    if (propRevive)
        propRevive->SetInteractable(true);
}

void EndScreenKit::VideoRevive(std::function<void()> revive)
{
    // The request answers at most once and forgets its handler when refused, so the revive runs once either way.
    auto shared = std::make_shared<std::function<void()>>(std::move(revive));
    // Both the handler and the fallback need the function, so it is shared; moving it into the
    // handler would leave nothing to call on a refusal.
    if (!VideoReward::RequestSilently(AdPlacement::Reward::Revive, {{"revive", 1}}, [shared](bool) { (*shared)(); }))
        (*shared)();
}

bool EndScreenKit::SpendRevive(ResCart cart)
{
    PlayerDataModule& player = PlayerDataModule::Instance();
    const int count = player.RevivePropCount();
    // Keeps the stored count from going below zero: with one prop the first call leaves 0 and
    // returns true, the next returns false.
    if (count <= 0)
        return false;
    player.SetRevivePropCount(count - 1);
    Lumafen::AnalyticsManager::SpendVirtualCurrency(EnumName(Resource::Revive), 1, EnumName(ResType::Spend),
                                                    EnumName(cart));
    return true;
}

} // namespace game
