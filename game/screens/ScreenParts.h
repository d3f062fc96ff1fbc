#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/GameMode.h"

namespace game {

// Small steps the levels and daily screens share: wiring a button to a method of a component that may go first,
// switching optional pieces on and off, and the mode index their sprite lists are ordered by.
struct ScreenParts {
    // Calls owner->click() on every click of `button` while the owner lives; nothing for no button.
    template <typename T> static void Wire(const engine::Ref<engine::Button>& button, T* owner, void (T::*click)())
    {
        if (!button)
            return;
        button->OnClick().AddListener([self = engine::Ref<T>(owner), click] {
            if (T* me = self.Get())
                (me->*click)();
        });
    }

    static void SetActive(const engine::Ref<engine::Object>& object, bool active)
    {
        if (object)
            object->SetActive(active);
    }
    template <typename T> static void SetActive(const engine::Ref<T>& component, bool active)
    {
        if (component)
            component->GetObject()->SetActive(active);
    }
    static bool IsShowing(const engine::Ref<engine::Object>& object) { return object && object->ActiveSelf(); }

    // Index of a mode in the screens' per-mode sprite lists: Relax 0, Combo 1, the others 2.
    static int ModeIndex(GameMode mode) { return mode == GameMode::Relax ? 0 : mode == GameMode::Combo ? 1 : 2; }

    // The button sound.
    static void PlayClick();
    // Sends the analytics event of the mode (`relax`, `combo`, or `hero` for the others) with one value.
    static void SendByMode(GameMode mode, const char* relax, const char* combo, const char* hero, int value);
};

} // namespace game
