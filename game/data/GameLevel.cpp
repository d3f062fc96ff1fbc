/*
 * Moves a level layout between memory and JSON and turns leftover clock ticks into stars. Writing
 * a level passes each tile through PositionToJson, and reading sends each entry back through
 * PositionFromJson. Both readers fill a local first and assign it last, so bad input leaves the
 * caller's object as it was.
 */
#include "game/data/GameLevel.h"

#include <fmt/format.h>

namespace game {

int LayerOf(const LayoutPosition& position)
{
    return position[2].ToInt();
}

engine::Json PositionToJson(const LayoutPosition& position)
{
    engine::Json json = engine::Json::array();
    for (const engine::Decimal& value : position)
        json.push_back(value);
    return json;
}

bool PositionFromJson(const engine::Json& json, LayoutPosition& out, std::string* error)
{
    // The array test is needed beside the size test because a JSON object with three members also
    // has size 3.
    if (!json.is_array() || json.size() != 3) {
        if (error)
            *error = fmt::format("expected a position [x, y, layer], found {}",
                json.is_array() ? fmt::format("an array of {} values", json.size()) : std::string(json.type_name()));
        return false;
    }
    LayoutPosition read;
    for (size_t i = 0; i < 3; ++i)
        if (!engine::JsonGet(json[i], read[i], error))
            return false;
    out = read;
    return true;
}

int GameLevel::GetStarNum(float remainTime) const
{
    if (remainTime <= 0)
        return 0;
    // Each bound belongs to the lower rating: with limit 3, 75 ticks give one star, 150 give two
    // and 151 give three. Casting before multiplying keeps a large limit from overflowing int.
    if (remainTime <= static_cast<float>(limit) * 25)
        return 1;
    if (remainTime <= static_cast<float>(limit) * 50)
        return 2;
    return 3;
}

void to_json(engine::Json& json, const GameLevel& level)
{
    engine::Json cards = engine::Json::array();
    for (const LayoutPosition& position : level.cardList)
        cards.push_back(PositionToJson(position));
    json = engine::Json::object();
    json["id"] = level.id;
    json["limit"] = level.limit;
    json["groupCount"] = level.groupCount;
    json["cardList"] = std::move(cards);
}

void from_json(const engine::Json& json, GameLevel& level)
{
    if (!json.is_object())
        throw engine::JsonReadError(fmt::format("expected a level object, found {}", json.type_name()));
    std::string error;
    // Starting from a copy is what lets a missing key keep the level's present value.
    GameLevel read = level;
    if (!engine::JsonReadOptional(json, "id", read.id, &error)
        || !engine::JsonReadOptional(json, "limit", read.limit, &error)
        || !engine::JsonReadOptional(json, "groupCount", read.groupCount, &error))
        throw engine::JsonReadError(error);
    if (const auto cards = json.find("cardList"); cards != json.end()) {
        // A present key replaces the old tiles; without the clear, reading into a filled level
        // would append to them.
        read.cardList.clear();
        if (!cards->is_null()) {
            if (!cards->is_array())
                throw engine::JsonReadError(
                    fmt::format("field \"cardList\": expected an array, found {}", cards->type_name()));
            read.cardList.reserve(cards->size());
            for (size_t i = 0; i < cards->size(); ++i) {
                LayoutPosition position;
                if (!PositionFromJson((*cards)[i], position, &error))
                    throw engine::JsonReadError(fmt::format("field \"cardList\" entry {}: {}", i, error));
                read.cardList.push_back(position);
            }
        }
    }
    level = std::move(read);
}

} // namespace game
