#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/board/GameController.h"
#include "game/screens/EndScreenKit.h"

namespace engine {
class Button;
class CanvasGroup;
class Object;
class ParticleSystem;
class Text;
} // namespace engine

namespace game {

// The screen shown when a Relax, Combo or Hero level ends without a free pair: retry the level (behind an
// interstitial), revive by a rewarded video, or revive by spending a revive prop. A component of the game scene
// that the level controller holds and shows; its object is hidden between shows. Each show acts on one button
// tap only, however fast the buttons are tapped.
class CompletePanel : public engine::Component, public ICompletePanel {
public:
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Object> SuccessObj;
    engine::Ref<engine::Object> FailObj;
    engine::Ref<engine::Button> FailRetry;
    engine::Ref<engine::Text> PropNum;
    engine::Ref<engine::Button> ReviveWithProp;
    engine::Ref<engine::Button> Revive;
    EndScreenKit::Stars Stars;
    engine::Ref<engine::ParticleSystem> FireworkObj;

    int Level = 0;
    GameMode m_GameMode = GameMode::Relax;
    bool canClick = false;
    bool hasInter = true;
    bool isOldLevel = false;

    void OnStart() override;
    void Complete(GameMode gameMode, bool isOldLevel, bool isSuccess, int CurrentLevel, int PassLevelStarNum,
                  int time, int bestTime) override;
    void SetHasInter(bool value) override { hasInter = value; }
    void RemoveInter() { hasInter = false; }

    void OnRetryClick();
    void OnReviveClick();
    void OnRevivePropClick();
    // Hides the panel and resumes play on the same board.
    void ReviveGame();

protected:
    void OnDisable() override;

private:
    // Takes the one tap of this show; false once a button has acted.
    bool TakeClick();

    engine::RoutineHandle m_FireCoroutine;
    // Counts the shows, so that a video closing after the panel was shown again revives nothing.
    int m_ShowCount = 0;
};

} // namespace game
