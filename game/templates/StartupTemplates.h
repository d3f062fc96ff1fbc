#pragma once

#include <string>

namespace engine {
class Object;
}

namespace game {

// The loading screen "Prefabs/LoadPanel": a full-screen canvas with the theme background, the title, the loading
// bar and the screen's own (unused) privacy panel with its continue button, wired into a LoadPanel.
engine::Object* BuildLoadPanel();

// The window's stand-in for the native dialogs ("Prefabs/NativeDialog"): a dimmed screen with a framed box, a
// title, a message, up to two links and two buttons, wired into a NativeDialog.
engine::Object* BuildNativeDialog();

// The empty game scene's header "Prefabs/GameHeader".
engine::Object* BuildGameHeader();

// Registers the three templates above under their paths.
void RegisterStartupTemplates();

} // namespace game
