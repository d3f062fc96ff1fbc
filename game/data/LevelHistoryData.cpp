/*
 * Stores a board in progress as JSON text and restores it. ToJsonText reaches to_json through the
 * Json constructor; FromJsonText leads to from_json, whose field errors come back as a logged
 * reason instead of an exception. from_json treats a missing key like a null and replaces the
 * record only after every field has been read.
 */
#include "game/data/LevelHistoryData.h"

#include "engine/core/Log.h"

#include <fmt/format.h>


namespace game {

namespace {

engine::Json PositionsToJson(const std::vector<LayoutPosition>& positions)
{
    engine::Json json = engine::Json::array();
    for (const LayoutPosition& p : positions)
        json.push_back(PositionToJson(p));
    return json;
}

// Keeps "nothing" and "empty" apart in the text: an unset list becomes null, a set but empty one
// becomes [].
template <class T>
engine::Json OptionalToJson(const std::optional<T>& value)
{
    return value ? engine::Json(*value) : engine::Json(nullptr);
}

// A field's value (a number or a list of them) with JsonGet's rules; the error names the field (and the entry).
template <class T>
T ReadField(const engine::Json& json, std::string_view key)
{
    T value{};
    std::string error;
    if (!engine::JsonGet(json, value, &error))
        throw engine::JsonReadError(fmt::format("field \"{}\": {}", key, error));
    return value;
}

// The field's value unless it is missing or null.
const engine::Json* Present(const engine::Json& json, std::string_view key)
{
    // The pointer refers into `json`, so it must not outlive that object.
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

std::optional<LevelHistoryData> LevelHistoryData::FromJsonText(std::string_view text, std::string* error)
{
    std::string why;
    std::optional<LevelHistoryData> data = engine::JsonTo<LevelHistoryData>(text, &why);
    if (!data) {
        engine::Log::Warning("Saved board ignored: {}", why);
        if (error)
            *error = std::move(why);
        return std::nullopt;
    }
    // Done here and not in from_json, so a record converted directly from Json keeps its empty
    // lucky list.
    if (data->propIndexList && data->propIndexList->empty())
        data->propIndexList.reset();
    return data;
}

std::string LevelHistoryData::ToJsonText() const
{
    return engine::DumpJson(engine::Json(*this));
}

void to_json(engine::Json& json, const LevelHistoryData& data)
{
    json = engine::Json::object();
    json["gameLevel"] = OptionalToJson(data.gameLevel);
    json["time"] = data.time;
    json["valueList"] = OptionalToJson(data.valueList);
    json["propIndexList"] = OptionalToJson(data.propIndexList);
    json["turnOverIndexList"] =
        data.turnOverIndexList ? PositionsToJson(*data.turnOverIndexList) : engine::Json(nullptr);
}

void from_json(const engine::Json& json, LevelHistoryData& data)
{
    if (!json.is_object())
        throw engine::JsonReadError(fmt::format("expected a saved board object, found {}", json.type_name()));
    // Starts from a blank record, unlike GameLevel's reader: a key missing from the JSON clears
    // whatever `data` held before.
    LevelHistoryData read;
    if (const engine::Json* level = Present(json, "gameLevel")) {
        try {
            read.gameLevel = level->get<GameLevel>();
        } catch (const std::exception& e) {
            // Rethrown with the outer field's name, so the message shows that the fault lies
            // inside the nested level and not in the board record itself.
            throw engine::JsonReadError(fmt::format("field \"gameLevel\": {}", engine::JsonExceptionText(e)));
        }
    }
    if (const engine::Json* time = Present(json, "time"))
        read.time = ReadField<decltype(read.time)>(*time, "time");
    if (const engine::Json* values = Present(json, "valueList"))
        read.valueList = ReadField<std::vector<int32_t>>(*values, "valueList");
    if (const engine::Json* lucky = Present(json, "propIndexList"))
        read.propIndexList = ReadField<std::vector<int32_t>>(*lucky, "propIndexList");
    if (const engine::Json* faceDown = Present(json, "turnOverIndexList"))
        read.turnOverIndexList = ReadField<std::vector<LayoutPosition>>(*faceDown, "turnOverIndexList");
    data = std::move(read);
}

} // namespace game
