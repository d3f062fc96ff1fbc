#pragma once

namespace engine {
class Object;
}

namespace game {

// The small dialogs and the toast, each a template registered under its path: "Prefabs/FreePropPanel",
// "Prefabs/CompleteRewardPanel", "Prefabs/MessagePanel", "Prefabs/PromptDialog", "Prefabs/TitleDialog",
// "Prefabs/RateDialog" and "Prefabs/CapturePanel".
struct DialogTemplates {
    // The row of the title list, one TitleItem.
    static engine::Object* BuildTitleItem();
    static void Register();
};

} // namespace game
