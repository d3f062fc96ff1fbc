/*
 * A tap reaches the virtual SwitchState, so a derived switch can handle it in its own way, and
 * Flip does the actual change. AddListener sets the state directly and only refreshes the sprites.
 */
#include "game/widgets/SwitchButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/AudioModule.h"

namespace game {

void SwitchButton::Awake() { m_Btn = GetComponent<engine::Button>(); }

void SwitchButton::Start()
{
    // The button may outlive this component, so its listener holds a handle.
    if (engine::Button* button = m_Btn.Get())
        button->OnClick().AddListener([self = engine::Ref<SwitchButton>(this)] {
            if (SwitchButton* me = self.Get())
                me->SwitchState();
        });
    else
        engine::Log::Warning("SwitchButton on {}: no button to tap", GetObject()->Name());
    UpdateState();
}

void SwitchButton::AddListener(bool on, std::function<void(bool)> action)
{
    // Replaces the earlier callback; there is one at a time.
    clickAction = std::move(action);
    isOn = on;
    UpdateState();
}

void SwitchButton::SwitchState() { Flip(); }

void SwitchButton::Flip()
{
    isOn = !isOn;
    // Runs before the sprites are refreshed, so if the callback sets isOn itself, its value is the
    // one shown.
    if (clickAction)
        clickAction(isOn);
    UpdateState();
    AudioModule::Instance().PlayAudioEffect("click");
}

void SwitchButton::UpdateState()
{
    if (engine::Image* background = m_Backgroud.Get())
        background->SetSprite(isOn ? m_BgOn : m_BgOff);
    if (engine::Image* image = m_Image.Get()) {
        image->SetSprite(isOn ? m_SpriteOn : m_SpriteOff);
        // The on and off sprites may differ in size, so the image takes the size of the new one;
        // the background keeps its own.
        image->SetNativeSize();
    }
}

bool SwitchButton::ButtonEnabled() const
{
    const engine::Button* button = m_Btn.Get();
    return button && button->Interactable();
}

void SwitchButton::SetButtonEnabled(bool enabled)
{
    if (engine::Button* button = m_Btn.Get())
        button->SetInteractable(enabled);
}

} // namespace game
