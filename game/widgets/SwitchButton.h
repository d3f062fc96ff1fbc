#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

// An on/off button of the settings screens: a tap flips the state, tells the callback, swaps the sprites of the
// state image (and of an optional background) and plays "click". The panel template sets the images and sprites;
// the screen sets the state and the callback through AddListener.
class SwitchButton : public engine::Component {
public:
    // Sets the callback and the state and shows the state; no callback, no sound.
    virtual void AddListener(bool isOn, std::function<void(bool)> clickAction);
    // The tap handler.
    virtual void SwitchState();
    // Shows the current state.
    virtual void UpdateState();

    // Whether the button takes taps (the `Enabled` property; the component's own switch keeps its name).
    bool ButtonEnabled() const;
    void SetButtonEnabled(bool enabled);

    engine::Ref<engine::Button> m_Btn;
    engine::Ref<engine::Image> m_Image;
    engine::SpritePtr m_SpriteOn;
    engine::SpritePtr m_SpriteOff;
    engine::Ref<engine::Image> m_Backgroud;
    engine::SpritePtr m_BgOn;
    engine::SpritePtr m_BgOff;
    bool isOn = false;
    std::function<void(bool)> clickAction;

protected:
    void Awake() override;
    void Start() override;
    // Flip, callback, sprites and sound: the switch without any animation.
    void Flip();
};

} // namespace game
