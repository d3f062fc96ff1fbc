#pragma once

#include "engine/json/Decimal.h"
#include "engine/json/Json.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One tile's place in a layout: x, y in half-tile units and the layer, all exact decimals. The layer is a whole
// number; where the board needs it as an integer it takes the whole-number part.
using LayoutPosition = std::array<engine::Decimal, 3>;

// The whole-number part of a position's layer.
int LayerOf(const LayoutPosition& position);

// A position as a JSON array [x, y, layer].
engine::Json PositionToJson(const LayoutPosition& position);
// Reads an array of exactly three numbers. On failure `out` is unchanged and `*error` says what was found.
bool PositionFromJson(const engine::Json& json, LayoutPosition& out, std::string* error = nullptr);

// A level's layout as the level files and saved boards hold it: the level id, the clock factor, the number of
// layers and one position per tile. The order of `cardList` is the order in which the board deals and saves
// positions. A new record is all zero and empty.
struct GameLevel {
    int32_t id = 0;
    // Clock budget is limit x 100 ticks; also the base of the star thresholds.
    int32_t limit = 0;
    int32_t groupCount = 0;
    std::vector<LayoutPosition> cardList;

    // Stars for the ticks left: none at or below 0, one up to limit x 25, two up to limit x 50, else three.
    int GetStarNum(float remainTime) const;
};

// Keys "id", "limit", "groupCount", "cardList" in that order.
void to_json(engine::Json& json, const GameLevel& level);
// Unknown keys are ignored and missing keys leave the field as it is; a null "cardList" reads as empty. A field of
// the wrong type throws engine::JsonReadError naming it.
void from_json(const engine::Json& json, GameLevel& level);

} // namespace game
