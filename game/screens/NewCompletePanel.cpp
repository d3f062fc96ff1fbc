/*
 * Plays the win screen as a chain of stages that share the panel's state. Complete fills in the
 * card and starts the entrance; the end of the entrance starts the star sequence, and the end of
 * that enables Next and the rows. The chain's tweens have the panel as target, so Hide ends it at
 * any stage with one kill, and a block reward not yet reached is opened from the pending block
 * end. The level number handled here is the next level's id, so the level just won is that number
 * minus one.
 */
#include "game/screens/NewCompletePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/ExtensionMethod.h"
#include "game/core/NativeUtil.h"
#include "game/core/RemoteConfigDefine.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerDataModule.h"
#include "game/screens/CompleteEvent.h"
#include "game/screens/LevelProgressItem.h"
#include "game/screens/RewardInfo.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/TitleUp.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/StatusManager.h"

#include <string>

namespace game {

namespace {

bool ReviewOn()
{
    return Lumafen::FirebaseRemoteConfig::GetBoolValue(RemoteConfigDefine::review_show_state,
                                                       RemoteConfigDefine::review_show_state_default);
}

// The one win the store is asked for a review on: the first win of Relax level id 4, which leads to id 5.
bool IsReviewWin(int nextLevel, bool isOldLevel, GameMode mode)
{
    return nextLevel == 5 && !isOldLevel && mode == GameMode::Relax;
}

engine::CanvasGroup* GroupOf(const engine::Ref<CompleteEvent>& events)
{
    return events ? events->GetObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

} // namespace

std::string NewCompletePanel::PromotedGameId()
{
    return Lumafen::LumafenSettings::Instance().PromotedGameId;
}

void NewCompletePanel::OnStart()
{
    EventManager::Instance().RegisterEvent(EventName::UI_UPDATE_FEAT_ITEM,
                                           EventCallback(this, &NewCompletePanel::OnEventUpdate));
    m_Listening = true;
    GetObject()->SetActive(false);
    if (SuccessObj)
        SuccessObj->SetActive(false);
    Stars.KeepHome();
    ScreenParts::Wire(NextLevel, this, &NewCompletePanel::OnNextLevelClick);
}

void NewCompletePanel::OnLevelLoaded(bool oldLevel)
{
    if (EventObj)
        EventObj->InitQuestOnLevelStart(oldLevel);
}

bool NewCompletePanel::IsShown() const
{
    return GetObject()->ActiveSelf();
}

void NewCompletePanel::Hide()
{
    // The entrance, the star sequence, the pulse and the rows' re-lay all have the panel as their target.
    engine::Tweens::Kill(this);
    m_StarSequence = {};
    continueSeq = {};
    canClick = false;
    GetObject()->SetActive(false);
    // A level loaded before the box shook open must not cost the player the block's reward.
    OpenPendingReward();
}

void NewCompletePanel::OpenPendingReward()
{
    if (m_PendingBlockEnd != 0)
        OpenBlockReward(m_PendingBlockEnd);
}

// Rebuilds the card on each win, because the panel is reused: what the last show left behind, such
// as a raised card or blocked taps, is put back before the entrance starts. oldLevel marks a
// replay, which gets no cell shake, review request or block reward.
void NewCompletePanel::Complete(GameMode gameMode, bool oldLevel, bool isSuccess, int CurrentLevel,
                                int PassLevelStarNum, int time, int bestTime)
{
    // 1. The quest and feat rows.
    float offsetY = 0;
    if (EventObj) {
        EventObj->InitEventOnLevelComplete();
        offsetY = EventObj->OffsetY(engine::RectTransform::Of(GetObject())->Size().x);
    }

    // 2. The card.
    m_StarSequence.Kill();
    // Must come before m_GameMode is overwritten: a reward left from the previous win is looked up
    // with the mode that win was played in.
    OpenPendingReward();
    Stars.Reset(false);
    m_GameMode = gameMode;
    Level = CurrentLevel;
    isOldLevel = oldLevel;
    // Each win starts with the interstitial allowed, so RemoveInter counts only when called after
    // Complete and lasts for this one show.
    hasInter = true;
    GetObject()->SetActive(true);
    if (m_CanvasGroup)
        m_CanvasGroup->SetInteractable(true);
    if (EventObj)
        EventObj->GetObject()->SetActive(false);
    // The rows take taps once the star sequence is over: a row's Play would cut it short.
    if (engine::CanvasGroup* group = GroupOf(EventObj))
        group->SetInteractable(false);
    if (ContinueText)
        ContinueText->GetObject()->SetActive(false);
    if (SuccessObj)
        SuccessObj->SetActive(isSuccess);
    // After a success ShowContinue sets this once the stars are done; otherwise Next answers at
    // once.
    canClick = !isSuccess;
    if (FireworkObj)
        FireworkObj->GetObject()->SetActive(false);

    // 3, 4. The review request and the first-day count.
    if (ReviewOn() && IsReviewWin(CurrentLevel, oldLevel, gameMode))
        RequestReview();
    EndScreenKit::CountFirstDayWin();

    // 5. The strip of the block of five that holds the level just won.
    const LevelValueDict stars = DataManager::GetStarDict(gameMode);
    // Ids start at 0 and a block holds five. With CurrentLevel 8 the level won is 7, blockStart is
    // 7 / 5 * 5 = 5, the strip covers ids 5 to 9 and blockEnd is 10. With CurrentLevel 5 the level
    // won is 4, the last of block 0 to 4.
    const int blockStart = ((CurrentLevel - 1) / 5) * 5;
    bool blockFull = true;
    m_WonSelected.Reset();
    m_WonComplete.Reset();
    for (int i = 0; i < 5; ++i) {
        const int key = blockStart + i;
        const bool starred = stars.Contains(key);
        // All five ids are tested even when the strip has fewer cells. The level just won is among
        // them, so its stars must already be stored when Complete is called, or its block does not
        // come out full.
        blockFull = blockFull && starred;
        if (i < static_cast<int>(LevelProgressList.size()) && LevelProgressList[i]) {
            LevelProgressItem* cell = LevelProgressList[i].Get();
            cell->Init(key, gameMode, starred, CurrentLevel == key + 1, oldLevel);
            // Only a first win sets these refs; on a replay they stay empty and the star sequence
            // skips the cell's shake.
            if (key + 1 == CurrentLevel && !oldLevel) {
                m_WonSelected = cell->SelectedObj;
                m_WonComplete = cell->CompleteObj;
            }
        }
    }
    const int blockEnd = blockStart + 5;

    // 6, 7. The level count between interstitials, and the box.
    PlayerDataModule& player = PlayerDataModule::Instance();
    player.SetLevelInterval(player.LevelInterval() + 1);
    // A full block pays on a first win only; replaying one of its levels shows the empty box
    // instead.
    const bool shouldReward = blockFull && !oldLevel;
    // Set before the animation starts, so Hide can still open the reward if the shake is cut off.
    // A real block end is at least 5, which leaves 0 free to mean none.
    m_PendingBlockEnd = shouldReward && RewardBoxObj ? blockEnd : 0;
    if (RewardBoxObj)
        RewardBoxObj->SetActive(!(blockFull && oldLevel));
    if (RewardEmptyObj)
        RewardEmptyObj->SetActive(blockFull && oldLevel);

    // 8, 9. Fireworks, time and record mark.
    StopFirework();
    FireCoroutine = StartRoutine(EndScreenKit::Fireworks(FireworkObj));
    if (CurrentTimeText)
        CurrentTimeText->SetText(GameController::GetFormatTime(time));
    if (NewRecordObj)
        NewRecordObj->SetActive(bestTime == time);

    // 10, 11. The entrance, then the stars.
    const Lumafen::ParamMap params{{"level", Lumafen::ParamValue(int32_t{CurrentLevel - 1})},
                                   {"star", Lumafen::ParamValue(int32_t{PassLevelStarNum})},
                                   {"day", Lumafen::ParamValue(int32_t{Lumafen::StatusManager::ActiveDays()})}};
    // The fly-in is built only when the entrance ends, so the stars have to be invisible while the
    // card comes in.
    for (const auto& star : Stars.List)
        if (star)
            star->SetAlpha(0);
    // An earlier show may have moved the card to offsetY to make room for the rows.
    if (SuccessObj)
        SuccessObj->GetTransform()->SetLocalPosition({0, 0, 0});
    engine::Ref<NewCompletePanel> self(this);
    // The callback carries this win's values by copy, since Complete has returned before it runs.
    // The target lets Hide kill the entrance.
    EndScreenKit::Entrance(m_CanvasGroup.Get(), SuccessObj ? SuccessObj->GetTransform() : nullptr)
        .SetTarget(this)
        .OnComplete([self, PassLevelStarNum, shouldReward, blockEnd, offsetY] {
            if (self)
                self->StartStarSequence(PassLevelStarNum, shouldReward, blockEnd, offsetY);
        });

    // 12.
    const char* event = gameMode == GameMode::Relax   ? AnalyticsEvents::ShowSuccessPanel
                        : gameMode == GameMode::Combo ? AnalyticsEvents::ShowComboSuccessPanel
                                                      : AnalyticsEvents::ShowHeroSuccessPanel;
    Lumafen::AnalyticsManager::SendEvent(event, params);
}

// Builds the sequence in the order it is seen: stars, the won cell's shake, the card making room
// for the rows, the reward box. Append adds a step after those before it and Join runs one
// alongside the last, so moving a block changes the timing of the rest.
void NewCompletePanel::StartStarSequence(int stars, bool shouldReward, int blockEnd, float offsetY)
{
    engine::Ref<NewCompletePanel> self(this);
    m_StarSequence = engine::Tweens::NewSequence();
    engine::Sequence& sequence = m_StarSequence;
    Stars.InsertFlyIn(sequence, stars);
    sequence.AppendInterval(0.2f);
    sequence.OnStart([self, stars] {
        if (self && self->TitleLevelUp)
            self->TitleLevelUp->Show(stars);
    });

    if (m_WonSelected) {
        const engine::Ref<engine::Object> complete = m_WonComplete;
        sequence.Append(ExtensionMethod::DoShakeScale(
            m_WonSelected->GetTransform(), 0.8f, 1.5f, 1.5f,
            [complete] {
                if (complete)
                    complete->SetActive(true);
            },
            false));
    }
    sequence.AppendInterval(0.2f);

    if (EventObj && EventObj->hasEvents()) {
        // Switched on while the sequence is still being built; alpha 0 hides the rows until their
        // 0.2 s fade, which starts together with the card's move.
        EventObj->GetObject()->SetActive(true);
        if (SuccessObj)
            sequence.Append(engine::DOLocalMoveY(SuccessObj->GetTransform(), offsetY, 0.5f));
        if (engine::CanvasGroup* group = GroupOf(EventObj)) {
            group->SetAlpha(0);
            sequence.Join(engine::DOFade(group, 1.0f, 0.2f));
        }
        EventObj->ShowEvents(&sequence);
    }

    if (shouldReward && RewardBoxObj) {
        sequence.Append(engine::DOShakePosition(RewardBoxObj->GetTransform(), 0.6f, engine::Vector3{30, 0, 0}, 80, 0,
                                                false, true)
                            .OnComplete([self, blockEnd] {
                                if (self)
                                    self->OpenBlockReward(blockEnd);
                            }));
    }

    sequence.SetTarget(this).OnComplete([self] {
        if (self)
            self->ShowContinue();
    });
}

// Clears the pending mark first, so a later OpenPendingReward finds nothing and one win opens one
// reward. The boxes swap even when the block has no reward to show.
void NewCompletePanel::OpenBlockReward(int blockEnd)
{
    m_PendingBlockEnd = 0;
    if (RewardBoxObj)
        RewardBoxObj->SetActive(false);
    if (RewardEmptyObj)
        RewardEmptyObj->SetActive(true);
    const std::optional<std::vector<RewardInfo>> reward = RewardInfo::GetCompleteReward(blockEnd, m_GameMode);
    if (!reward || reward->empty())
        return;
    UIManager::Instance()->ShowUI(UIPath::CompleteRewardPanel, true, UIParams{*reward});
}

void NewCompletePanel::ShowContinue()
{
    canClick = true;
    if (engine::CanvasGroup* group = GroupOf(EventObj))
        group->SetInteractable(true);
    if (ContinueText) {
        ContinueText->GetObject()->SetActive(true);
        ContinueText->SetAlpha(1);
        continueSeq.Kill();
        continueSeq = engine::Tweens::NewSequence();
        // Holds for 1 s, then fades out over 1 s; with Yoyo the next loop plays that backwards, so
        // the pulse repeats every 4 s. The loops are endless, so Next and Hide have to stop it.
        continueSeq.AppendInterval(1).Append(engine::DOFade(ContinueText.Get(), 0.0f, 1.0f));
        continueSeq.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(this);
    }
    if (EventObj)
        EventObj->CompleteTasks();
}

// Re-lays the card after the rows change. An offset of 0 is taken as no rows left to show: they
// fade and are switched off when the fade ends, or at once without a canvas group.
void NewCompletePanel::OnEventUpdate(const EventInfo& /*info*/)
{
    if (!EventObj)
        return;
    const float offsetY = EventObj->OffsetY(engine::RectTransform::Of(GetObject())->Size().x);
    engine::Sequence sequence = engine::Tweens::NewSequence();
    if (SuccessObj)
        sequence.Append(engine::DOLocalMoveY(SuccessObj->GetTransform(), offsetY, 0.3f));
    if (offsetY == 0) {
        const engine::Ref<CompleteEvent> events = EventObj;
        if (engine::CanvasGroup* group = GroupOf(EventObj))
            sequence.Join(engine::DOFade(group, 0.0f, 0.3f).OnComplete([events] {
                if (events)
                    events->GetObject()->SetActive(false);
            }));
        else
            EventObj->GetObject()->SetActive(false);
    }
    sequence.SetTarget(this);
}

// Asks for the review info as soon as the win is shown, so that it can be ready when Next is
// tapped. The answer comes through a callback; if none has arrived by then, LaunchReview shows
// nothing.
void NewCompletePanel::RequestReview()
{
    reviewManager = platform::StoreReview::Current();
    engine::Ref<NewCompletePanel> self(this);
    reviewManager->RequestReviewFlow([self](platform::ReviewErrorCode error, std::optional<platform::ReviewInfo> info) {
        if (!self)
            return;
        if (error == platform::ReviewErrorCode::NoError)
            self->playReviewInfo = info;
        else
            engine::Log::Error(platform::ReviewErrorName(error));
    });
}

// Checks the win again, since a late answer may arrive after its own win's Next tap; on any other
// level it is dropped.
void NewCompletePanel::LaunchReview()
{
    if (!reviewManager || !playReviewInfo || !IsReviewWin(Level, isOldLevel, m_GameMode)) {
        playReviewInfo.reset();
        return;
    }
    const platform::ReviewInfo info = *playReviewInfo;
    engine::Ref<NewCompletePanel> self(this);
    reviewManager->LaunchReviewFlow(info, [self](platform::ReviewErrorCode error) {
        if (self)
            self->playReviewInfo.reset();
        if (error == platform::ReviewErrorCode::NoError)
            Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::ShowReviewDialog);
        else
            engine::Log::Error(platform::ReviewErrorName(error));
    });
}

void NewCompletePanel::OnNextLevelClick()
{
    if (!canClick)
        return;
    // One Next per show: a second tap before the fade ends would load past the next level, and a row's Play
    // during the fade would load a level of its own.
    canClick = false;
    if (m_CanvasGroup)
        m_CanvasGroup->SetInteractable(false);
    if (ReviewOn())
        LaunchReview();
    ScreenParts::PlaySound("click");

    bool shown = false;
    if (hasInter) {
        const bool promotionOn = Lumafen::FirebaseRemoteConfig::GetBoolValue(
            RemoteConfigDefine::dralix_promption, RemoteConfigDefine::dralix_promption_default);
        // Level is the next id, so 6, 16 and 26 qualify, that is after winning 5, 15 and 25. The
        // offer takes the place of the interstitial for that tap; players who have the game
        // installed stay with the interstitial.
        const bool promote = Level % 10 == 6 && promotionOn && !NativeUtil::IsInstall(PromotedGameId());
        if (promote)
            UIManager::Instance()->ShowUI(UIPath::PromptDialog, true, UIParams{});
        else if (GameController::Instance)
            shown = GameController::Instance->ShowInterstitial(AdPlacement::Interstitital::Level_Success);
    }

    engine::Ref<NewCompletePanel> self(this);
    // The level loads only when the fade has ended; mode and id are read then, not at the tap.
    EndScreenKit::FadeOut(m_CanvasGroup.Get(), shown ? 0.5f : 0.0f, [self] {
        if (self && GameController::Instance)
            GameController::Instance->Load(self->m_GameMode, self->Level);
    });
    StopFirework();
    ScreenParts::SendValue(AnalyticsEvents::SuccessNextButtonClick, Level);
    continueSeq.Kill();
    continueSeq = {};
}

void NewCompletePanel::StopFirework()
{
    EndScreenKit::StopFireworks(this, FireCoroutine, FireworkObj, true);
}

void NewCompletePanel::OnDisable()
{
    StopFirework();
}

void NewCompletePanel::OnDestroy()
{
    // CheckInstance comes first because the event manager may already be gone at shutdown. The
    // callback names the same object and method as the one registered in OnStart.
    if (m_Listening && EventManager::CheckInstance())
        EventManager::Instance().RemoveEvent(EventName::UI_UPDATE_FEAT_ITEM,
                                             EventCallback(this, &NewCompletePanel::OnEventUpdate));
    m_Listening = false;
}

} // namespace game
