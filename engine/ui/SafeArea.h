#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Fits its rect into the device's safe area (Screen::SafeArea): the anchors become the safe area's fractions of the
// screen and the offsets zero, so the object should sit directly under a full-screen canvas. It refits whenever the
// screen size or safe area changes. The static metrics report the screen in units of a screen 1080 units wide.
class SafeArea : public Component {
public:
    // Fits now.
    void Refresh();
    // The safe area of the last fit, in screen pixels (y up).
    Rect LastSafeArea() const { return m_LastArea; }

    // Screen height / screen width x 1080.
    static float GetScreenHeight();
    // The safe area's bottom inset in those units.
    static float GetBottomHeight();
    // The safe area's top inset in those units.
    static float GetTopHeight();
    // The safe area in those units (origin bottom-left).
    static Rect SafeAreaInReferenceUnits();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override;

private:
    Rect m_LastArea;
    int m_LastWidth = 0;
    int m_LastHeight = 0;
};

} // namespace engine
