#pragma once

#include "engine/json/Json.h"
#include "game/data/GameLevel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A board in progress, as the game keeps it while the player is away: the layout of the tiles still on the board
// (in the container's list order), the clock ticks left, the face of each tile, the list indices of the lucky
// tiles and the positions of the face-down tiles. The board controller fills it and rebuilds a board from it
// without dealing; the level controller stores it as JSON. A new record has every field nothing or 0.
struct LevelHistoryData {
    std::optional<GameLevel> gameLevel;
    int32_t time = 0;
    std::optional<std::vector<int32_t>> valueList;
    std::optional<std::vector<int32_t>> propIndexList;
    std::optional<std::vector<LayoutPosition>> turnOverIndexList;

    // Parses a stored text. A lucky list that reads back empty becomes nothing, so that restoring draws no lucky
    // tiles. Nothing, with a log line and `*error` set, when the text is not a record.
    static std::optional<LevelHistoryData> FromJsonText(std::string_view text, std::string* error = nullptr);
    std::string ToJsonText() const;
};

// Keys in declaration order, none left out; a missing record or list is written as null.
void to_json(engine::Json& json, const LevelHistoryData& data);
// Missing keys and nulls leave fields nothing or 0; a field of the wrong type throws engine::JsonReadError.
void from_json(const engine::Json& json, LevelHistoryData& data);

} // namespace game
