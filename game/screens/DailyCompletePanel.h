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

class TitleUp;

// The screen after a won daily puzzle: the day's stars fly in with the time, best time and title promotion; Next
// leads to the home screen's daily tab, Retry plays the same day again (or goes home when this first pass
// completed the month). A component of the game scene that the level controller holds; hidden between shows.
// The buttons are dead until the stars have landed and act on one tap per show.
class DailyCompletePanel : public engine::Component, public IDailyCompletePanel {
public:
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::Object> SuccessObj;
    engine::Ref<engine::Button> NextLevel;
    engine::Ref<engine::Button> Retry;
    engine::Ref<engine::Text> BestTimeText;
    engine::Ref<engine::Text> CurrentTimeText;
    engine::Ref<engine::Object> NewRecordObj;
    engine::Ref<engine::ParticleSystem> FireworkObj;
    EndScreenKit::Stars Stars;
    engine::Ref<TitleUp> TitleLevelUp;

    bool canClick = false;
    DailyPuzzleDayPtr m_DayData;
    bool m_IsOldPass = false;
    int m_OldStarNum = 0;

    void OnStart() override;
    void Complete(const DailyPuzzleDayPtr& dayData, bool isOldPass, int oldStarNum, int time, int bestTime) override;

    void OnNextLevelClick();
    void OnSuccessRetryClick();

protected:
    void OnDisable() override;

private:
    void StartStars();
    // Takes the one tap of this show (with its click); false while the stars fly in or once a button has acted.
    bool TakeClick();
    // Fades out, then hides the panel and runs `then`.
    void Leave(std::function<void()> then);
    void OpenDailyTab() const;

    engine::RoutineHandle m_FireCoroutine;
};

} // namespace game
