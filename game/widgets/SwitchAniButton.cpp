/*
 * A switch flips the state, with its callback, sprites and sound, before the handle moves; Update
 * then slides the handle while m_IsPlaying turns further switches away. ShowStill ends the slide,
 * and also sets the handle and marks without one at the start and in AddListener.
 */
#include "game/widgets/SwitchAniButton.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ExtensionMethod.h"

namespace game {

void SwitchAniButton::Start()
{
    SwitchButton::Start();
    ShowStill();
}

void SwitchAniButton::AddListener(bool on, std::function<void(bool)> action)
{
    SwitchButton::AddListener(on, std::move(action));
    ShowStill();
}

void SwitchAniButton::ShowStill()
{
    PlaceHandle(Place(isOn));
    ExtensionMethod::SafeSetActive(m_OnMark.Get(), isOn);
    ExtensionMethod::SafeSetActive(m_OffMark.Get(), !isOn);
}

void SwitchAniButton::PlaceHandle(engine::Vector2 position)
{
    if (engine::RectTransform* rect = engine::RectTransform::Of(m_Handler.Get()))
        rect->SetAnchoredPosition(position);
}

void SwitchAniButton::SwitchState()
{
    if (m_IsPlaying)
        return;
    Flip();
    m_IsPlaying = true;
    m_Elapsed = 0;
    ExtensionMethod::SafeSetActive(m_OnMark.Get(), false);
    ExtensionMethod::SafeSetActive(m_OffMark.Get(), false);
    m_Target = Place(isOn);
}

bool SwitchAniButton::ChangeState(bool on)
{
    if (on == isOn || m_IsPlaying)
        return isOn;
    SwitchState();
    return isOn;
}

void SwitchAniButton::Update()
{
    if (!m_IsPlaying)
        return;
    m_Elapsed += engine::Time::DeltaTime();
    // The end is checked first, so a zero slide time finishes at once instead of dividing by it.
    if (!(m_Elapsed < m_MoveTime)) {
        m_IsPlaying = false;
        ShowStill();
        return;
    }
    // The factor runs from -1 to 1, so the handle starts at the target's mirror image. With a
    // target of (50, 0) and 0.2 s, it is at -25 after 0.05 s and at 0 after 0.1 s.
    PlaceHandle(m_Target * (2 * m_Elapsed / m_MoveTime - 1));
}

} // namespace game
