/*
 * Switches a tab button between its selected and unselected state, either at once through Init or
 * animated through SetIsShow. Both swap the sprite and checked mark immediately through ShowLook
 * and differ in how size, icon position and label colour get there. A tap only reports the index:
 * the button does not select itself, so its owner has to call SetIsShow.
 */
#include "game/screens/HomeSwitchBtn.h"

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/screens/ScreenParts.h"

namespace game {

void HomeSwitchBtn::Start()
{
    ScreenParts::Wire(m_Btn, this, &HomeSwitchBtn::OnClickBtn);
}

void HomeSwitchBtn::OnDestroy()
{
    m_Switch.Kill();
}

void HomeSwitchBtn::Init(int index, float showWidth, float unShowWidth, bool isShow, Delegate<void(int)> clickAction)
{
    m_ShowSize = {showWidth, Height};
    m_UnShowSize = {unShowWidth, Height};
    m_Index = index;
    m_IsShow = isShow;
    m_ClickAction = std::move(clickAction);
    // A sequence still running would go on pulling the button towards its former state after the
    // values below are set.
    m_Switch.Kill();
    ShowLook(isShow);
    if (m_Text)
        m_Text->SetColor(isShow ? ShowColor : HideColor);
    if (m_IconRect)
        engine::RectTransform::Of(m_IconRect.Get())->SetAnchoredPosition(isShow ? ShowIconPosition : HideIconPosition);
    if (m_Rect)
        engine::RectTransform::Of(m_Rect.Get())->SetSizeDelta(isShow ? m_ShowSize : m_UnShowSize);
}

void HomeSwitchBtn::SetIsShow(bool isShow)
{
    m_IsShow = isShow;
    ShowLook(isShow);
    // Ends the previous switch first, so quick changes do not leave two sequences moving the same
    // parts; the new one starts from wherever they are.
    m_Switch.Kill();
    m_Switch = engine::Tweens::NewSequence();
    if (m_Rect)
        m_Switch.Join(engine::DOSizeDelta(engine::RectTransform::Of(m_Rect.Get()), isShow ? m_ShowSize : m_UnShowSize,
                                          SwitchSeconds));
    if (m_IconRect)
        m_Switch.Join(engine::DOAnchorPos(engine::RectTransform::Of(m_IconRect.Get()),
                                          isShow ? ShowIconPosition : HideIconPosition, SwitchSeconds));
    // Both colours share their red, green and blue and differ in alpha, so the label fades without
    // changing hue.
    if (m_Text)
        m_Switch.Join(engine::DOColor(m_Text.Get(), isShow ? ShowColor : HideColor, SwitchSeconds));
}

void HomeSwitchBtn::OnClickBtn()
{
    ScreenParts::PlayClick();
    // Empty until Init has supplied it; a tap before that just plays the sound.
    if (m_ClickAction)
        m_ClickAction(m_Index);
}

void HomeSwitchBtn::ShowLook(bool isShow)
{
    if (m_CheckedObj)
        m_CheckedObj->SetActive(isShow);
    if (m_IconImage)
        m_IconImage->SetSprite(m_IconSprites[isShow ? 1 : 0]);
}

} // namespace game
