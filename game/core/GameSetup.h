#pragma once

namespace game {

// Registers the game's scenes and templates (panels, board pieces, list cells) by name and points the data
// store's music hooks at the audio front end. The executable calls it once before loading its first scene; tests
// that build the game's screens call it too. Calling it again registers the same builders again, which is
// harmless.
void RegisterGame();

} // namespace game
