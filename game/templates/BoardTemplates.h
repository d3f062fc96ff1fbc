#pragma once

#include "engine/assets/Sprite.h"

#include <string>

namespace engine {
class Object;
}

namespace game {

// The board's pieces as templates registered by resource path: the tile and the tile container (whose first child
// is the match particle effect). The game scene hands them to the board controller.
struct BoardTemplates {
    static constexpr const char* CardTemplate = "Prefabs/Card";
    static constexpr const char* CardGroupTemplate = "Prefabs/CardGroup";

    // Registers both builders; RegisterGame calls it.
    static void Register();
    // A sprite of the shared UI pictures ("Sprites/<name>"), decoded once and kept, so that every tile draws from
    // the same texture.
    static engine::SpritePtr SharedSprite(const std::string& name);
};

// A tile: its pictures, effects and tap receiver, with the Card component on the root.
engine::Object* BuildCardTemplate();
// The tile container with its match particle effect as first child.
engine::Object* BuildCardGroupTemplate();

} // namespace game
