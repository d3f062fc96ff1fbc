/*
 * Converts a Title to and from JSON, reading into a copy so that a failed read leaves the caller's
 * title unchanged.
 */
#include "game/data/Title.h"

#include <fmt/format.h>

namespace game {

void to_json(engine::Json& json, const Title& title)
{
    json = engine::Json::object();
    json["id"] = title.id;
    json["title"] = title.title;
    json["star"] = title.star;
}

void from_json(const engine::Json& json, Title& title)
{
    if (!json.is_object())
        throw engine::JsonReadError(fmt::format("expected a title object, found {}", json.type_name()));
    std::string error;
    // Starts from the caller's values, which is how a missing key keeps its field.
    Title read = title;
    // Stops at the first field that fails, so `error` describes that one.
    if (!engine::JsonReadOptional(json, "id", read.id, &error)
        || !engine::JsonReadOptional(json, "title", read.title, &error)
        || !engine::JsonReadOptional(json, "star", read.star, &error))
        throw engine::JsonReadError(error);
    title = std::move(read);
}

} // namespace game
