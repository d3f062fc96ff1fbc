#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <string>

namespace game {

// One entry of the title list "Levels/title": the title a player holds from a total of `star` stars on. The list
// is in ascending order of `star`; the screens walk it in file order.
struct Title {
    int32_t id = 0;
    std::string title;
    int32_t star = 0;
};

// Keys "id", "title", "star".
void to_json(engine::Json& json, const Title& title);
// Missing keys leave their field as it is; a field of the wrong type throws engine::JsonReadError naming it.
void from_json(const engine::Json& json, Title& title);

} // namespace game
