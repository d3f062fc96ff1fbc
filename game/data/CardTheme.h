#pragma once

#include "engine/assets/Sprite.h"

#include <vector>

namespace game {

// The sprites of one tile theme, read from its bundle "card_<style>": faces "1" to "38" (the face of tile value
// v at index v - 1) and the three tile backgrounds. The data store holds the current one.
struct CardTheme {
    std::vector<engine::SpritePtr> CardList;
    // "di".
    engine::SpritePtr CardBg;
    // "di_teshu".
    engine::SpritePtr CardLuckyBg;
    // "di_back".
    engine::SpritePtr CardBackBg;
};

} // namespace game
