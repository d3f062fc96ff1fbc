/*
 * Converts the remote ad configuration between JSON and its structs, and prints the interstitial
 * parameters as text. Each from_json first insists on an object and then reads its fields through
 * ReadField, which turns a failed read into an exception. Nested structs are read by their own
 * overloads, so a wrong type deep inside ends the whole read.
 */
#include "sdk/ads/AdConfigInfo.h"

namespace Lumafen {

namespace {

template <class T> void ReadField(const engine::Json& json, const char* key, T& out)
{
    std::string error;
    if (!engine::JsonReadOptional(json, key, out, &error))
        throw engine::JsonReadError(error);
}

void ExpectObject(const engine::Json& json)
{
    if (!json.is_object())
        throw engine::JsonReadError("expected an object, found " + std::string(json.type_name()));
}

} // namespace

std::string InterLogicConfig::Config::ToString() const
{
    return "Logic: " + std::to_string(logic) + ", Size: " + std::to_string(size);
}

std::string InterLogicConfig::ToString() const
{
    // Without a config the text ends after the label, as in "Day: 3, Config: ".
    return "Day: " + std::to_string(day) + ", Config: " + (config ? config->ToString() : std::string());
}

void from_json(const engine::Json& json, AdConfigInfo& info)
{
    ExpectObject(json);
    ReadField(json, "aid", info.aid);
    ReadField(json, "ecpm", info.ecpm);
    ReadField(json, "keywords", info.keywords);
}

void to_json(engine::Json& json, const AdConfigInfo& info)
{
    json = engine::Json{{"aid", info.aid}, {"ecpm", info.ecpm}, {"keywords", info.keywords}};
}

void from_json(const engine::Json& json, TopAdConfig& config)
{
    ExpectObject(json);
    // A list given as null is the same as a missing one.
    for (auto [key, list] : {std::pair{"interstitial", &config.interstitial}, std::pair{"rewarded", &config.rewarded}})
        if (json.contains(key) && !json.at(key).is_null())
            ReadField(json, key, *list);
}

void from_json(const engine::Json& json, InterLogicConfig::Config& config)
{
    // Fields are written as they are read, so a throw on "size" leaves a new "logic" behind in the
    // target.
    ExpectObject(json);
    ReadField(json, "logic", config.logic);
    ReadField(json, "size", config.size);
}

void from_json(const engine::Json& json, InterLogicConfig& config)
{
    ExpectObject(json);
    ReadField(json, "day", config.day);
    if (json.contains("config") && !json.at("config").is_null()) {
        // Reading into a fresh value gives missing fields their defaults rather than older values,
        // and a throw leaves the previous config as it was.
        InterLogicConfig::Config read;
        ReadField(json, "config", read);
        config.config = read;
    }
}

} // namespace Lumafen
