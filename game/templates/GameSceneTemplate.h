#pragma once

namespace engine {
class Object;
}

namespace game {

class GameController;

// The game scene "Prefabs/GameScene": a screen canvas with the background (a button for taps on the empty screen),
// the board, the header (mode title, level label, daily header, time block with its bar and text, the three stars,
// menu and home buttons, the combo meter below it), the toolbar of five prop buttons with their counts and add
// marks, the tutorial objects, the four level end screens and the quest and feat toast, wired into a
// GameController on the root.
struct GameSceneTemplate {
    static constexpr const char* Path = "Prefabs/GameScene";

    static engine::Object* Build();
    static void Register();
};

} // namespace game
