/*
 * Converts the two ad records to and from JSON. ParseAdInfo and ParseAdError go through
 * engine::JsonTo, which relies on the from_json functions here, and those read field by field
 * through FieldReader. Writing puts out every field, also those at their defaults, while reading
 * accepts gaps, so the key strings on both sides must stay the same.
 */
#include "sdk/ads/LumaAdInfo.h"

namespace Lumafen {

namespace {

// Reads the optional fields in turn; the first failure throws with its field's name.
class FieldReader {
public:
    // Keeps a reference, so the JSON must outlive the reader. Anything but an object is refused
    // here, where the message can name the type found.
    explicit FieldReader(const engine::Json& json) : m_Json(json)
    {
        if (!json.is_object())
            throw engine::JsonReadError("expected an object, found " + std::string(json.type_name()));
    }
    // Returns the reader so that calls chain from left to right. Fields read before a failing one
    // have already been written to the target.
    template <class T> FieldReader& operator()(const char* key, T& out)
    {
        std::string error;
        if (!engine::JsonReadOptional(m_Json, key, out, &error))
            throw engine::JsonReadError(error);
        return *this;
    }

private:
    const engine::Json& m_Json;
};

} // namespace

void to_json(engine::Json& json, const LumaAdInfo& info)
{
    json = engine::Json{{"adUnitId", info.adUnitId},         {"revenue", info.revenue},
                        {"networkName", info.networkName},   {"placement", info.placement},
                        {"adFormat", info.adFormat},         {"waterfall", info.waterfall},
                        {"cacheTime", info.cacheTime},       {"isWinner", info.isWinner},
                        {"requestType", info.requestType},   {"networkPlacement", info.networkPlacement},
                        {"isCached", info.isCached},         {"requestKey", info.requestKey},
                        {"filledTime", info.filledTime}};
}

// A misspelled or renamed key would count as missing and leave the field untouched without an
// error, so a change here must be made in to_json as well.
void from_json(const engine::Json& json, LumaAdInfo& info)
{
    FieldReader reader(json);
    reader("adUnitId", info.adUnitId)("revenue", info.revenue)("networkName", info.networkName)(
        "placement", info.placement)("adFormat", info.adFormat)("waterfall", info.waterfall)(
        "cacheTime", info.cacheTime)("isWinner", info.isWinner)("requestType", info.requestType)(
        "networkPlacement", info.networkPlacement)("isCached", info.isCached)("requestKey", info.requestKey)(
        "filledTime", info.filledTime);
}

void to_json(engine::Json& json, const LumaAdError& error)
{
    json = engine::Json{{"code", error.code},
                        {"message", error.message},
                        {"mediatedNetworkErrorCode", error.mediatedNetworkErrorCode},
                        {"mediatedNetworkErrorMessage", error.mediatedNetworkErrorMessage},
                        {"latencyMillis", error.latencyMillis},
                        {"waterfall", error.waterfall}};
}

void from_json(const engine::Json& json, LumaAdError& error)
{
    FieldReader reader(json);
    reader("code", error.code)("message", error.message)(
        "mediatedNetworkErrorCode", error.mediatedNetworkErrorCode)(
        "mediatedNetworkErrorMessage", error.mediatedNetworkErrorMessage)("latencyMillis", error.latencyMillis)(
        "waterfall", error.waterfall);
}

std::optional<LumaAdInfo> ParseAdInfo(std::string_view text, std::string* error)
{
    return engine::JsonTo<LumaAdInfo>(text, error);
}

std::optional<LumaAdError> ParseAdError(std::string_view text, std::string* error)
{
    return engine::JsonTo<LumaAdError>(text, error);
}

} // namespace Lumafen
