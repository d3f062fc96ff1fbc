#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/core/Base.h"
#include "game/core/Delegate.h"

#include <array>

namespace engine {
class Button;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// One tab button of the home screen's bottom bar. The selected tab is wider, shows its selected look and a raised
// coloured icon with its label; an unselected tab's label is invisible. Set by the home screen's template; the
// home screen initialises it and hears its taps. Main thread only.
class HomeSwitchBtn : public Base {
public:
    static constexpr float Height = 288;
    static constexpr engine::Vector2 ShowIconPosition{0, -78};
    static constexpr engine::Vector2 HideIconPosition{0, -93};
    static constexpr float SwitchSeconds = 0.2f;
    static constexpr engine::Color ShowColor{98 / 255.0f, 36 / 255.0f, 11 / 255.0f, 1};
    static constexpr engine::Color HideColor{98 / 255.0f, 36 / 255.0f, 11 / 255.0f, 0};

    engine::Ref<engine::Button> m_Btn;
    // Rect transforms are reached through their objects.
    engine::Ref<engine::Object> m_Rect;
    engine::Ref<engine::Object> m_CheckedObj;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Object> m_IconRect;
    engine::Ref<engine::Image> m_IconImage;
    // 0 unselected, 1 selected.
    std::array<engine::SpritePtr, 2> m_IconSprites;
    engine::Vector2 m_ShowSize{0, Height};
    engine::Vector2 m_UnShowSize{0, Height};

    // Puts the button in its state at once.
    void Init(int index, float showWidth, float unShowWidth, bool isShow, Delegate<void(int)> clickAction);
    // The look changes at once; size, icon position and label colour follow in one 0.2 s sequence.
    void SetIsShow(bool isShow);
    // Click sound, then the callback with the index (the selected tab too).
    void OnClickBtn();

    int Index() const { return m_Index; }
    bool IsShow() const { return m_IsShow; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLook(bool isShow);

    int m_Index = 0;
    bool m_IsShow = false;
    Delegate<void(int)> m_ClickAction;
    engine::Sequence m_Switch;
};

} // namespace game
