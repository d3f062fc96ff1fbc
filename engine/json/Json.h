#pragma once

#include "engine/json/Decimal.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The engine's JSON document: objects keep their keys in insertion order. Records convert through explicit
// to_json / from_json functions declared next to them and found by argument-dependent lookup. Text goes in through
// ParseJson and out through DumpJson, never through nlohmann's own parse and dump, so that numbers keep their digits.
using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects that ParseJson accepts.
inline constexpr int kJsonMaxDepth = 512;

// What ParseJson gives back: the document, or the reason there is none.
struct JsonParseResult {
    std::optional<Json> value; // set on success
    std::string error;         // set on failure: where the text went wrong (byte, line and column, counted from 1)
                               // and what was expected there

    explicit operator bool() const { return value.has_value(); }
};

// Parses one complete JSON text; never throws. The caller logs the error with its own context (which file, which
// key). Comments are not allowed, nor numbers beyond the double range; with duplicate keys the last value wins, at the
// first key's position.
//
// Numbers: integers stay integers (stored unsigned when not negative, as nlohmann does). A number with a fraction or
// an exponent becomes a float node when the double's shortest round-trip text has the same decimal value as the
// number's own text, so a Decimal read back from the node is exactly the text's value. When the double would lose
// digits (past about 15-17 significant digits, or an integer beyond 64 bits), the node is instead a string holding the
// number's original text. Decimal conversion and JsonGet / JsonRead into floating-point types accept such a string;
// DumpJson writes it back as a string.
JsonParseResult ParseJson(std::string_view text);

// Writes `value` as JSON text: compact when `indent` is negative, otherwise one item per line, indented by that many
// spaces per level. Keys keep their stored order. Floats take their shortest round-trip form, always with a '.' or an
// exponent so they read back as floats; non-finite floats are written as null. Never throws; invalid UTF-8 in a
// string is replaced by U+FFFD, with a logged warning.
std::string DumpJson(const Json& value, int indent = -1);

// An integral value that fits 64 bits becomes an integer node; one that a double's shortest text reproduces exactly
// becomes a float node; any other value a string node with its decimal text, so no digit is ever lost.
void to_json(Json& json, const Decimal& value);
// Accepts integers, floats (through their shortest round-trip text) and strings holding a decimal text. Anything else
// throws Json::type_error, like nlohmann's own conversions.
void from_json(const Json& json, Decimal& value);

// What a record's from_json throws when a field fails; JsonGet, JsonRead and JsonTo turn it into their error text.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exception's message without nlohmann's "[json.exception.type_error.302] " prefix.
std::string JsonExceptionText(const std::exception& error);

// The non-template halves of JsonGet and JsonRead.
namespace json_detail {
bool ToBool(const Json& value, bool& out, std::string* error);
bool ToInt64(const Json& value, int64_t min, int64_t max, int64_t& out, std::string* error);
bool ToUInt64(const Json& value, uint64_t max, uint64_t& out, std::string* error);
bool ToDouble(const Json& value, double& out, std::string* error);
bool ToString(const Json& value, std::string& out, std::string* error);
// The field `key` of `object`, or null with an error when `object` is not an object or, if `required`, lacks it.
const Json* Field(const Json& object, std::string_view key, bool required, bool& missing, std::string* error);
void FieldError(std::string_view key, std::string* error);
// For lists and maps: whether `value` is an array (of exactly `size` values, when given) or an object.
bool IsArray(const Json& value, std::optional<size_t> size, std::string* error);
bool IsObject(const Json& value, std::string* error);
void EntryError(size_t index, std::string* error);

template <class T>
struct IsFixedArray : std::false_type {};
template <class U, size_t N>
struct IsFixedArray<std::array<U, N>> : std::true_type {};

// Lists that JsonGet fills element by element (std::vector and the like), and maps keyed by text.
template <class T>
concept GrowableList = !std::is_same_v<T, std::string> && requires(T list, typename T::value_type item) {
    list.push_back(std::move(item));
};
template <class T>
concept TextKeyedMap = requires { typename T::mapped_type; } && std::is_constructible_v<typename T::key_type,
    const std::string&> && requires(T map, typename T::key_type key, typename T::mapped_type item) {
    map.insert_or_assign(std::move(key), std::move(item));
};
} // namespace json_detail

// Converts one value, strictly: bool only from true/false; integers and enums (as numbers) only from integral numbers
// in the type's range (3.0 is fine, 3.5 and 300 for a uint8_t are not); floating-point types from numbers and from
// the exact-number strings ParseJson makes; std::string only from strings; lists (std::vector, std::array of the
// same length) from arrays and text-keyed maps from objects, each element by these same rules; other types through
// their from_json. On failure `out` keeps its value, `*error` (when given) says what was expected and found (and in
// which entry), and the result is false.
template <class T>
bool JsonGet(const Json& value, T& out, std::string* error = nullptr)
{
    if constexpr (std::is_same_v<T, bool>) {
        return json_detail::ToBool(value, out, error);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using Integer = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
            std::type_identity<T>>::type;
        if constexpr (std::is_signed_v<Integer>) {
            int64_t wide = 0;
            if (!json_detail::ToInt64(value, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(),
                    wide, error))
                return false;
            out = static_cast<T>(wide);
        } else {
            uint64_t wide = 0;
            if (!json_detail::ToUInt64(value, std::numeric_limits<Integer>::max(), wide, error))
                return false;
            out = static_cast<T>(wide);
        }
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double wide = 0;
        if (!json_detail::ToDouble(value, wide, error))
            return false;
        out = static_cast<T>(wide);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return json_detail::ToString(value, out, error);
    } else if constexpr (json_detail::IsFixedArray<T>::value) {
        if (!json_detail::IsArray(value, std::tuple_size_v<T>, error))
            return false;
        T read{};
        for (size_t i = 0; i < read.size(); ++i) {
            if (!JsonGet(value[i], read[i], error)) {
                json_detail::EntryError(i, error);
                return false;
            }
        }
        out = std::move(read);
        return true;
    } else if constexpr (json_detail::GrowableList<T>) {
        if (!json_detail::IsArray(value, std::nullopt, error))
            return false;
        T read;
        for (size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            if (!JsonGet(value[i], item, error)) {
                json_detail::EntryError(i, error);
                return false;
            }
            read.push_back(std::move(item));
        }
        out = std::move(read);
        return true;
    } else if constexpr (json_detail::TextKeyedMap<T>) {
        if (!json_detail::IsObject(value, error))
            return false;
        T read;
        for (const auto& [key, field] : value.items()) {
            typename T::mapped_type item{};
            if (!JsonGet(field, item, error)) {
                json_detail::FieldError(key, error);
                return false;
            }
            read.insert_or_assign(typename T::key_type(key), std::move(item));
        }
        out = std::move(read);
        return true;
    } else {
        try {
            T converted = value.template get<T>();
            out = std::move(converted);
            return true;
        } catch (const std::exception& e) {
            if (error)
                *error = JsonExceptionText(e);
            return false;
        }
    }
}

// Reads the required field `key` of `object` with JsonGet's rules. On a missing field or a failed conversion `out`
// keeps its value, `*error` gets a message naming the field, and the result is false. Chain reads with &&:
//     std::string error;
//     if (!JsonRead(json, "x", tile.x, &error) || !JsonRead(json, "y", tile.y, &error))
//         throw JsonReadError(error);
template <class T>
bool JsonRead(const Json& object, std::string_view key, T& out, std::string* error = nullptr)
{
    bool missing = false;
    const Json* field = json_detail::Field(object, key, true, missing, error);
    if (!field)
        return false;
    if (JsonGet(*field, out, error))
        return true;
    json_detail::FieldError(key, error);
    return false;
}

// Like JsonRead, but a missing field leaves `out` as it is and counts as success.
template <class T>
bool JsonReadOptional(const Json& object, std::string_view key, T& out, std::string* error = nullptr)
{
    bool missing = false;
    const Json* field = json_detail::Field(object, key, false, missing, error);
    if (!field)
        return missing;
    if (JsonGet(*field, out, error))
        return true;
    json_detail::FieldError(key, error);
    return false;
}

// Parses `text` and converts it with JsonGet. Nothing, with `*error` set, when either step fails.
template <class T>
std::optional<T> JsonTo(std::string_view text, std::string* error = nullptr)
{
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.value) {
        if (error)
            *error = std::move(parsed.error);
        return std::nullopt;
    }
    T out{};
    if (!JsonGet(*parsed.value, out, error))
        return std::nullopt;
    return out;
}

} // namespace engine
