#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/widgets/SwitchButton.h"

namespace engine {
class Object;
class RectTransform;
} // namespace engine

namespace game {

// A switch whose handle slides between the on and the off place (`m_HandlerOnPosX` and its negation) in
// `m_MoveTime` seconds of game time. While the handle slides both marks are hidden and further switching is
// refused; at the end the mark of the new state shows.
class SwitchAniButton : public SwitchButton {
public:
    void AddListener(bool isOn, std::function<void(bool)> clickAction) override;
    void SwitchState() override;
    // Switches to `isOn` unless it is the state already or the handle is sliding; returns the resulting state.
    bool ChangeState(bool isOn);
    bool IsPlaying() const { return m_IsPlaying; }

    // The handle's object (a UI object: its rect is moved).
    engine::Ref<engine::Object> m_Handler;
    engine::Ref<engine::Object> m_OnMark;
    engine::Ref<engine::Object> m_OffMark;
    float m_MoveTime = 0.2f;
    engine::Vector2 m_HandlerOnPosX{50, 0};

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector2 Place(bool on) const { return on ? m_HandlerOnPosX : -m_HandlerOnPosX; }
    void PlaceHandle(engine::Vector2 position);
    // Puts the handle and the marks where the state wants them, at once.
    void ShowStill();

    bool m_IsPlaying = false;
    float m_Elapsed = 0;
    engine::Vector2 m_Target;
};

} // namespace game
