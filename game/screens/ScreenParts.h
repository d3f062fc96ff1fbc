#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/GameMode.h"

#include <string>
#include <type_traits>

namespace game {

// Small steps every screen shares: wiring a button to a method of a component that may go first, switching
// optional pieces on and off, the button sound, and the mode index their sprite lists are ordered by.
struct ScreenParts {
    ScreenParts() = delete;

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
    // The same, each click first playing the "click" effect (even once the owner is gone).
    template <typename T>
    static void WireWithClick(const engine::Ref<engine::Button>& button, T* owner, void (T::*click)())
    {
        if (!button)
            return;
        button->OnClick().AddListener([self = engine::Ref<T>(owner), click] {
            PlayClick();
            if (T* me = self.Get())
                (me->*click)();
        });
    }

    // Sets the active state of an object, or of the object of a component; nothing for none.
    static void SetActive(engine::Object* object, bool active)
    {
        if (object)
            object->SetActive(active);
    }
    static void SetActive(const engine::Component* component, bool active)
    {
        if (component)
            component->GetObject()->SetActive(active);
    }
    template <typename T> static void SetActive(const engine::Ref<T>& target, bool active)
    {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            SetActive(static_cast<engine::Object*>(target.Get()), active);
        else
            SetActive(static_cast<const engine::Component*>(target.Get()), active);
    }
    static bool IsShowing(const engine::Ref<engine::Object>& object) { return object && object->ActiveSelf(); }

    // Index of a mode in the screens' per-mode sprite lists: Relax 0, Combo 1, the others 2.
    static int ModeIndex(GameMode mode) { return mode == GameMode::Relax ? 0 : mode == GameMode::Combo ? 1 : 2; }

    // The button sound.
    static void PlayClick();
    static void PlaySound(const std::string& name);
    // An analytics event with one value (a level id), sent as decimal text.
    static void SendValue(const std::string& eventName, int value);
    // Sends the analytics event of the mode (`relax`, `combo`, or `hero` for the others) with one value.
    static void SendByMode(GameMode mode, const char* relax, const char* combo, const char* hero, int value);
};

} // namespace game
