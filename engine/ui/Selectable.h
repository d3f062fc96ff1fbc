#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Tints of a selectable's target graphic per state, and how fast it fades between them.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
};

// Base of the widgets a player operates (buttons, toggles, sliders, input fields): an interactable switch that
// the canvas groups above can also turn off, and a colour-tint transition of a target graphic (the graphic on the
// same object unless set) through normal, highlighted (pointer over), pressed, selected and disabled.
// Subclasses that override OnEnable, OnDisable, Update or a pointer, select or deselect handler must call the
// Selectable version as well: the selection state and its transition are kept there.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // Its own switch, and every canvas group above allows interaction.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_Transition; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return m_Colors; }
    void SetColors(const ColorBlock& colors);
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return m_PointerDown && m_PointerInside && IsInteractable(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Applies the current state's transition if it changed.
    void EvaluateAndTransition(bool instant);

private:
    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    Ref<Graphic> m_TargetGraphic;
    bool m_TargetSet = false;
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_Selected = false;
    bool m_HasState = false;
    SelectionState m_LastState = SelectionState::Normal;
};

} // namespace engine
