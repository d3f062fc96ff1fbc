#pragma once

namespace engine {
class Object;
}

namespace game {

class ComboController;

// The combo meter above the board: a framed strip with the combo number, the draining window bar and the three
// star conditions with their target labels, wired into a ComboController on the strip's root.
struct ComboTemplate {
    // Width and height of the strip in reference units; the game scene places it under the header.
    static constexpr float Width = 1000;
    static constexpr float Height = 150;

    // Builds the strip as a child of `parent` (a UI object under a canvas), anchored to the parent's top centre and
    // placed by its own centre, hidden until the level controller shows it. Answers the meter's controller, which
    // lives on the strip's root and stays active while the display is hidden.
    static ComboController* Build(engine::Object* parent);
};

} // namespace game
