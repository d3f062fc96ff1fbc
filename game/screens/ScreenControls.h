#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <functional>

namespace game {

// Small steps the events tab's screens share: a button that acts on its screen only while the screen lives, and
// showing or hiding the object of an optional part.
struct ScreenControls {
    ScreenControls() = delete;

    // Calls `(owner->*method)()` on each tap of `button` while `owner` lives; with `click` the tap first plays
    // the "click" effect. Nothing for no button.
    template <typename T>
    static void OnTap(engine::Button* button, T* owner, void (T::*method)(), bool click = true)
    {
        if (!button)
            return;
        engine::Ref<T> self = owner;
        button->OnClick().AddListener([self, method, click] {
            if (click)
                PlayClick();
            if (self)
                (self.Get()->*method)();
        });
    }

    // Sets the active state of the part's object; nothing for no part.
    static void SetShown(const engine::Component* part, bool shown)
    {
        if (part)
            part->GetObject()->SetActive(shown);
    }

    static void PlayClick();
};

} // namespace game
