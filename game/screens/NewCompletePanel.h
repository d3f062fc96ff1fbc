#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/board/GameController.h"
#include "game/screens/EndScreenKit.h"
#include "platform/StoreReview.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Object;
class ParticleSystem;
class Text;
} // namespace engine

namespace game {

class CompleteEvent;
class LevelProgressItem;
class TitleUp;
struct EventInfo;

// The screen after a won Relax, Combo or Hero level: the stars fly in, the five-level strip marks the level just
// won and, when its block is newly full of stars, the block's reward box shakes open; the title promotion, the
// day's quests and feats follow. Next leads on to the next level behind an interstitial, or the cross-promotion
// dialog at every tenth level. It also counts first-day wins and asks the store for a review on the win of the
// fifth Relax level. A component of the game scene that the level controller holds; hidden between shows. Next
// and the rows are dead until the stars have landed and the panel takes no taps after Next; a block reward the
// sequence has not opened yet opens when the panel hides.
class NewCompletePanel : public engine::Component, public INewCompletePanel {
public:
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<CompleteEvent> EventObj;
    engine::Ref<engine::Object> SuccessObj;
    engine::Ref<engine::Button> NextLevel;
    engine::Ref<engine::CanvasGroup> ContinueText;
    engine::Ref<engine::Text> CurrentTimeText;
    engine::Ref<engine::Object> NewRecordObj;
    engine::Ref<engine::ParticleSystem> FireworkObj;
    engine::Ref<engine::Object> RewardBoxObj;
    engine::Ref<engine::Object> RewardEmptyObj;
    engine::Ref<TitleUp> TitleLevelUp;
    EndScreenKit::Stars Stars;
    std::vector<engine::Ref<LevelProgressItem>> LevelProgressList;

    // The id of the next level, which Next loads.
    int Level = 0;
    GameMode m_GameMode = GameMode::Relax;
    bool canClick = false;
    bool hasInter = true;
    std::shared_ptr<platform::StoreReview> reviewManager;
    std::optional<platform::ReviewInfo> playReviewInfo;
    bool isOldLevel = false;
    engine::Sequence continueSeq;

    void OnStart() override;
    void OnLevelLoaded(bool isOldLevel) override;
    void Complete(GameMode gameMode, bool isOldLevel, bool isSuccess, int CurrentLevel, int PassLevelStarNum,
                  int time, int bestTime) override;
    void RemoveInter() override { hasInter = false; }
    bool IsShown() const override;
    void Hide() override;

    void OnNextLevelClick();
    void StopFirework();

    // The store identifier of the maker's other game that the cross-promotion offers (from the SDK settings;
    // empty when they do not name one).
    static std::string PromotedGameId();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnEventUpdate(const EventInfo& info);
    void RequestReview();
    void LaunchReview();
    void StartStarSequence(int stars, bool shouldReward, int blockEnd, float offsetY);
    void OpenBlockReward(int blockEnd);
    // Opens the block reward that the star sequence has not opened yet, if any.
    void OpenPendingReward();
    void ShowContinue();

    engine::RoutineHandle FireCoroutine;
    // The strip cell of the level just won, for the star sequence.
    engine::Ref<engine::Object> m_WonSelected;
    engine::Ref<engine::Object> m_WonComplete;
    engine::Sequence m_StarSequence;
    bool m_Listening = false;
    // The block end of a reward the star sequence is still to open; 0 when none is pending.
    int m_PendingBlockEnd = 0;
};

} // namespace game
