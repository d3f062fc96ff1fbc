#pragma once

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/core/TypeName.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Thin helpers over the engine's JSON serialiser for whole records (types with to_json / from_json).
class JsonUtil {
public:
    JsonUtil() = delete;

    // The object as compact JSON text; the empty text when it cannot be written.
    template <typename T> static std::string SerializeObjToJson(const T& obj)
    {
        try {
            engine::Json json = obj;
            return engine::DumpJson(json);
        } catch (const std::exception& e) {
            engine::Log::Error("JsonUtil: cannot write {} as JSON: {}", ShortTypeName(typeid(T)), engine::JsonExceptionText(e));
            return {};
        }
    }

    // A new T read from JSON text; nothing when the text is not JSON or does not fit T. A failure logs two error
    // lines: the reader's ("JsonUtil, <object being read>, <error>") and then the error itself.
    template <typename T> static std::optional<T> DeserializeJsonToObj(std::string_view strJson)
    {
        engine::JsonParseResult parsed = engine::ParseJson(strJson);
        if (!parsed.value) {
            ReportError("", parsed.error);
            return std::nullopt;
        }
        T out{};
        std::string error;
        if (!engine::JsonGet(*parsed.value, out, &error)) {
            ReportError(engine::DumpJson(*parsed.value), error);
            return std::nullopt;
        }
        return out;
    }

    // Replaces the file at `path` with the text's bytes (UTF-8, no byte-order mark). False, with a log line, when
    // the file cannot be written.
    static bool WriteJsonStrToFile(const std::string& path, std::string_view json);

private:
    static void ReportError(std::string_view currentObject, std::string_view error);
};

} // namespace game
