#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventInfo.h"
#include "game/data/GameLevel.h"

#include <array>
#include <cstdint>

namespace engine {
class Image;
class Object;
class Text;
} // namespace engine

namespace game {

class Timer;

// The combo meter of Combo levels: it counts how fast removed pairs follow each other (a combo of 1 to 10 with a
// draining window whose length shrinks as the combo grows) and shows three star conditions: finishing within the
// time target, not using Hint or Shuffle, and reaching the target combo. It hears removed pairs and game events on
// the event bus, and keeps the level's best combo and hint use in the stored preferences so that they survive
// leaving and resuming the level.
//
// A component of the game scene, built by ComboTemplate::Build; the level controller holds it, shows it in Combo
// levels only (SetEnable), starts it per level (LevelStart) and counts the Combo stars with GetStarNum.
//
// The window pauses while a prop's animation holds it ("EVENT_CONTROL_COMBO_PAUSE"), while a panel is open and at a
// dead end; each hold is kept apart, so the window runs again only once none is left.
class ComboController : public engine::Component {
public:
    // Window length in seconds by combo number (entry k - 1 for combo k).
    static constexpr std::array<float, 10> ComboMaxTime = {24, 8, 7, 6, 5, 4, 3.5f, 3, 2.5f, 2};
    // Seconds a pair adds to the window at combo 1, and the part of a full window that must be left to raise it.
    static constexpr float PairAddTime = 8;
    // Length of the bar tween.
    static constexpr float SliderAniTime = 0.2f;

    // Display, set by the template: the meter's root, the window bar (a filled image), the combo number, the
    // three star pictures (0 time, 1 no hint or shuffle, 2 combo) with their two sprites ([0] held, [1] lost) and
    // the two target labels.
    engine::Ref<engine::Object> m_Obj;
    engine::Ref<engine::Image> m_ComboSlider;
    engine::Ref<engine::Text> m_ComboText;
    std::array<engine::Ref<engine::Image>, 3> m_StarImages;
    std::array<engine::SpritePtr, 2> m_StarSprites;
    engine::Ref<engine::Text> m_TimeStarText;
    engine::Ref<engine::Text> m_ComboStarText;

    // Starts the meter for a Combo level: targets and labels from the level's layout as its file holds it, the best
    // combo and hint flag read back from the stored preferences, star pictures for `useTime` elapsed whole seconds,
    // window stopped at combo 1.
    void LevelStart(const GameLevel& gamelevel, int useTime);
    // Forgets the stored best combo and hint flag of level `gameId`.
    void ClearLevelData(int gameId);
    // Stars 0 to 3: best combo reached the target, `useTime` below the time target, no Hint or Shuffle used.
    int GetStarNum(int useTime) const;
    // Shows or hides the meter; either way the meter stops playing until the next LevelStart.
    void SetEnable(bool enable);

    // Resets the window: stopped, combo 1, bar empty.
    void ShowComboDefaultUI();
    // Shows the combo number.
    void ShowNewComboUI();
    // The window's progress (remaining / full), every counted frame: the bar follows it unless a tween runs.
    void UpdateTimeProgress(float value);
    // Tweens the bar over 0.2 s towards `target` seconds of the window (less the drain meanwhile unless paused);
    // a tween still running is replaced.
    void PlaySliderAni(float target);

    // Event bus listeners.
    void UseHintProp(const EventInfo& info);
    void LostThirdStar(const EventInfo& info);
    void ControlComboPause(const EventInfo& info);
    void GameOver(const EventInfo& info);
    void GameRevive(const EventInfo& info);
    void FindMatchPair(const EventInfo& info);
    void ExistShowDialog(const EventInfo& info);
    void CloseAllDialog(const EventInfo& info);

    int ComboNum() const { return m_ComboNum; }
    int MaxComboNum() const { return m_MaxComboNum; }
    int TargetTime() const { return m_TargetTime; }
    int TargetComboTime() const { return m_TargetComboTime; }
    bool IsUseHint() const { return m_IsUseHint; }
    bool IsPlaying() const { return m_IsPlaying; }
    bool IsFailure() const { return m_IsFailure; }
    // The window countdown; nothing before the first frame.
    Timer* ComboTimer() const;

    // Target combo for a layout of `tileCount` positions: pairs − 3 below 13 pairs, else 10.
    static int TargetCombo(int tileCount);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopListening();
    // Pauses or resumes the timer from the holds below: it runs only while none is set.
    void ApplyPause();
    // Star `index` shows held or lost.
    void SetStar(int index, bool held);

    engine::Ref<Timer> m_ComboTimer;
    int32_t m_ComboNum = 1;
    GameLevel m_GameLevel;
    int32_t m_TargetTime = 0;
    int32_t m_TargetComboTime = 0;
    int32_t m_MaxComboNum = 0;
    bool m_IsUseHint = false;
    bool m_IsPlayAddAni = false;
    bool m_IsPlaying = false;
    bool m_IsFailure = false;
    // Holds on the window: a prop's animation, an open panel.
    bool m_PropHold = false;
    bool m_DialogHold = false;
    bool m_Listening = false;
};

} // namespace game
