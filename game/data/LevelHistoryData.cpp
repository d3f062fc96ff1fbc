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

template <class T>
engine::Json OptionalToJson(const std::optional<T>& value)
{
    return value ? engine::Json(*value) : engine::Json(nullptr);
}

std::vector<int32_t> ReadInts(const engine::Json& json, std::string_view key)
{
    if (!json.is_array())
        throw engine::JsonReadError(fmt::format("field \"{}\": expected an array, found {}", key, json.type_name()));
    std::vector<int32_t> values;
    values.reserve(json.size());
    std::string error;
    for (size_t i = 0; i < json.size(); ++i) {
        int32_t value = 0;
        if (!engine::JsonGet(json[i], value, &error))
            throw engine::JsonReadError(fmt::format("field \"{}\" entry {}: {}", key, i, error));
        values.push_back(value);
    }
    return values;
}

std::vector<LayoutPosition> ReadPositions(const engine::Json& json, std::string_view key)
{
    if (!json.is_array())
        throw engine::JsonReadError(fmt::format("field \"{}\": expected an array, found {}", key, json.type_name()));
    std::vector<LayoutPosition> positions;
    positions.reserve(json.size());
    std::string error;
    for (size_t i = 0; i < json.size(); ++i) {
        LayoutPosition p;
        if (!PositionFromJson(json[i], p, &error))
            throw engine::JsonReadError(fmt::format("field \"{}\" entry {}: {}", key, i, error));
        positions.push_back(p);
    }
    return positions;
}

// The field's value unless it is missing or null.
const engine::Json* Present(const engine::Json& json, std::string_view key)
{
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
    LevelHistoryData read;
    std::string error;
    if (const engine::Json* level = Present(json, "gameLevel")) {
        try {
            read.gameLevel = level->get<GameLevel>();
        } catch (const std::exception& e) {
            throw engine::JsonReadError(fmt::format("field \"gameLevel\": {}", engine::JsonExceptionText(e)));
        }
    }
    if (const engine::Json* time = Present(json, "time"); time && !engine::JsonGet(*time, read.time, &error))
        throw engine::JsonReadError(fmt::format("field \"time\": {}", error));
    if (const engine::Json* values = Present(json, "valueList"))
        read.valueList = ReadInts(*values, "valueList");
    if (const engine::Json* lucky = Present(json, "propIndexList"))
        read.propIndexList = ReadInts(*lucky, "propIndexList");
    if (const engine::Json* faceDown = Present(json, "turnOverIndexList"))
        read.turnOverIndexList = ReadPositions(*faceDown, "turnOverIndexList");
    data = std::move(read);
}

} // namespace game
