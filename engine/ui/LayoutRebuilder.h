#pragma once

namespace engine {

class Component;

// Runs the layout of every enabled layout group and content size fitter: layout inputs bottom-up and sizes
// top-down, first for widths, then for heights (so a text's preferred height sees its final width). The canvas
// update runs it before each frame is drawn and before input is delivered; layout values that did not change
// leave the rect transforms untouched.
class LayoutRebuilder {
public:
    static void RebuildAll();
    // The same, at once, for code that reads sizes right after changing a layout.
    static void ForceRebuildLayoutImmediate() { RebuildAll(); }

    // Layout groups and size fitters register while enabled.
    static void Register(Component* controller);
    static void Unregister(Component* controller);
};

} // namespace engine
