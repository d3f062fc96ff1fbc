#pragma once

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/json/Decimal.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/EnumNames.h"
#include "game/core/JsonUtil.h"
#include "game/core/TypeName.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// Typed access to the stored preferences in the game's own encodings, which are part of the stored data:
//   bool        "1" / "0" (anything but "1" reads as false)
//   decimal     engine::Decimal::ToString text ("2.50")
//   double      shortest round-trip text ("0.1", "1e+20")
//   date        engine::DateTime::ToString text, "MM/dd/yyyy HH:mm:ss", without its kind
//   texts       joined by "\n"; empty elements do not come back
//   integers    decimal texts joined by "|"
//   enumeration the member's name, or its number when it has none
//   record      JSON text
// Integers, floats and texts are the store's own kinds. A missing key reads as the caller's default; so does a key
// of another kind. A stored text that cannot be read as what is asked for is logged with the key, what was
// expected and what was found, and the caller's default comes back. Stateless; each write goes straight to the
// store. Main thread only.
class StoredPrefsUtil {
public:
    StoredPrefsUtil() = delete;

    // Whether the key holds a value of any kind.
    static bool Exists(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Erases the whole store, the SDK's keys included.
    static void Clear();

    static std::string GetString(std::string_view key, std::string_view defalutStr = "");
    static void SetString(std::string_view key, std::string_view value);
    static int32_t GetInt(std::string_view key, int32_t defaultNum = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultNum = 0.0f);
    static void SetFloat(std::string_view key, float value);

    static bool GetBool(std::string_view key, bool value = false);
    static void SetBool(std::string_view key, bool value);

    static engine::Decimal GetDecimal(std::string_view key, engine::Decimal defalutStr = {});
    static void SetDecimal(std::string_view key, engine::Decimal value);

    // A text that is not a number gives `value` narrowed to float precision.
    static double GetDouble(std::string_view key, double value = 0.0);
    static void SetDouble(std::string_view key, double value);

    // Default: the current UTC time.
    static engine::DateTime GetDateTime(std::string_view key);
    static engine::DateTime GetDateTime(std::string_view key, engine::DateTime dateTime);
    // Stores the current UTC time.
    static void SetDateTime(std::string_view key);
    static void SetDateTime(std::string_view key, engine::DateTime dateTime);

    static std::vector<std::string> GetStringList(std::string_view key);
    static void SetStringList(std::string_view key, const std::vector<std::string>& list);

    // A list with a piece that is not a 32-bit integer gives `defaultList` (empty unless given).
    static std::vector<int32_t> GetIntList(std::string_view key, const std::vector<int32_t>& defaultList = {});
    static void SetIntList(std::string_view key, const std::vector<int32_t>& list);

    // Reads a member name (or a member's number); a text that names no member gives `t`.
    template <typename T>
        requires std::is_enum_v<T>
    static T GetEnum(std::string_view key, T t)
    {
        const std::string text = GetString(key, EnumName(t));
        if (std::optional<T> member = ParseEnum<T>(text))
            return *member;
        using Underlying = std::underlying_type_t<T>;
        if (std::optional<int64_t> number = ParseInteger(text, std::numeric_limits<Underlying>::min(),
                std::numeric_limits<Underlying>::max()))
            return static_cast<T>(static_cast<Underlying>(*number));
        ReportMalformed(key, ShortTypeName(typeid(T)) + " member name", text, EnumName(t));
        return t;
    }

    template <typename T>
        requires std::is_enum_v<T>
    static void SetEnum(std::string_view key, T t)
    {
        SetString(key, EnumName(t));
    }

    // `t` when the key is missing; the stored record; nothing (after logging) when the text does not read as a T.
    template <typename T> static std::optional<T> Get(std::string_view key, const T& t)
    {
        if (!Exists(key))
            return t;
        return JsonUtil::DeserializeJsonToObj<T>(GetString(key, ""));
    }

    template <typename T> static void Set(std::string_view key, const T& t)
    {
        SetString(key, JsonUtil::SerializeObjToJson(t));
    }

    // The text forms used above, for the callers that build stored texts themselves.
    static std::string DoubleToText(double value);
    static std::optional<double> ParseDouble(std::string_view text);
    // Decimal digits with optional blanks around and an optional sign; nothing outside [min, max].
    static std::optional<int64_t> ParseInteger(std::string_view text, int64_t min, int64_t max);

private:
    // One warning line: the key, what was expected, what was found and what is used instead.
    static void ReportMalformed(std::string_view key, std::string_view expected, std::string_view found,
        std::string_view fallback);
};

} // namespace game
