/*
 * Turns typed values into stored texts and back. Strings, integers and floats go straight to
 * PlayerPrefs; the other types are written through SetString, and read through GetString and a
 * parser. The bool, decimal and double readers pass the default in its encoded form, so a missing
 * key runs through the same parsing as a stored one. A text that fails to parse is reported
 * through ReportMalformed before the fallback is returned. Stored texts outlive the run that wrote
 * them, so a changed writer needs a reader that still accepts the old form.
 */
#include "game/core/StoredPrefsUtil.h"

#include "engine/app/Clock.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <system_error>

namespace game {

namespace {

// Returns a view into `text`, empty when there are only blanks. For " 42\n" the first and last
// kept positions are 1 and 2, so the length is 2 - 1 + 1 = 2.
std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The pieces are views into `text`, which must outlive them. "1||2|" gives "1" and "2".
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // A text that ends in the separator gets one more round with start equal to the size, which
    // adds nothing; start then moves one past the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

bool StoredPrefsUtil::Exists(std::string_view key)
{
    return engine::PlayerPrefs::HasKey(key);
}

void StoredPrefsUtil::DeleteKey(std::string_view key)
{
    engine::PlayerPrefs::DeleteKey(key);
}

void StoredPrefsUtil::Clear()
{
    engine::PlayerPrefs::DeleteAll();
}

std::string StoredPrefsUtil::GetString(std::string_view key, std::string_view defalutStr)
{
    return engine::PlayerPrefs::GetString(key, defalutStr);
}

void StoredPrefsUtil::SetString(std::string_view key, std::string_view value)
{
    engine::PlayerPrefs::SetString(key, value);
}

int32_t StoredPrefsUtil::GetInt(std::string_view key, int32_t defaultNum)
{
    return engine::PlayerPrefs::GetInt(key, defaultNum);
}

void StoredPrefsUtil::SetInt(std::string_view key, int32_t value)
{
    engine::PlayerPrefs::SetInt(key, value);
}

float StoredPrefsUtil::GetFloat(std::string_view key, float defaultNum)
{
    return engine::PlayerPrefs::GetFloat(key, defaultNum);
}

void StoredPrefsUtil::SetFloat(std::string_view key, float value)
{
    engine::PlayerPrefs::SetFloat(key, value);
}

bool StoredPrefsUtil::GetBool(std::string_view key, bool value)
{
    return GetString(key, value ? "1" : "0") == "1";
}

void StoredPrefsUtil::SetBool(std::string_view key, bool value)
{
    SetString(key, value ? "1" : "0");
}

engine::Decimal StoredPrefsUtil::GetDecimal(std::string_view key, engine::Decimal defalutStr)
{
    const std::string text = GetString(key, defalutStr.ToString());
    if (std::optional<engine::Decimal> value = engine::Decimal::Parse(text))
        return *value;
    ReportMalformed(key, "a decimal number", text, defalutStr.ToString());
    return defalutStr;
}

void StoredPrefsUtil::SetDecimal(std::string_view key, engine::Decimal value)
{
    SetString(key, value.ToString());
}

double StoredPrefsUtil::GetDouble(std::string_view key, double value)
{
    const std::string text = GetString(key, DoubleToText(value));
    if (std::optional<double> parsed = ParseDouble(text))
        return *parsed;
    // The key holds a text here, not a float, so GetFloat gives back the narrowed default: 0.1
    // returns as about 0.10000000149.
    const float narrowed = GetFloat(key, static_cast<float>(value));
    ReportMalformed(key, "a number", text, DoubleToText(narrowed));
    return narrowed;
}

void StoredPrefsUtil::SetDouble(std::string_view key, double value)
{
    SetString(key, DoubleToText(value));
}

engine::DateTime StoredPrefsUtil::GetDateTime(std::string_view key)
{
    return GetDateTime(key, engine::Clock::UtcNow());
}

engine::DateTime StoredPrefsUtil::GetDateTime(std::string_view key, engine::DateTime dateTime)
{
    // A missing key returns before any text is made. The stored form has whole seconds and no
    // kind, so passing the default through it could change the value.
    if (!Exists(key))
        return dateTime;
    const std::string text = GetString(key, dateTime.ToString());
    if (std::optional<engine::DateTime> parsed = engine::DateTime::Parse(text))
        return *parsed;
    ReportMalformed(key, "a date \"MM/dd/yyyy HH:mm:ss\"", text, dateTime.ToString());
    return dateTime;
}

void StoredPrefsUtil::SetDateTime(std::string_view key)
{
    SetDateTime(key, engine::Clock::UtcNow());
}

void StoredPrefsUtil::SetDateTime(std::string_view key, engine::DateTime dateTime)
{
    SetString(key, dateTime.ToString());
}

std::vector<std::string> StoredPrefsUtil::GetStringList(std::string_view key)
{
    const std::string text = GetString(key, "");
    std::vector<std::string> list;
    // Each piece is copied into a string, because the views point into the local `text`.
    for (std::string_view piece : SplitDroppingEmpty(text, '\n'))
        list.emplace_back(piece);
    return list;
}

void StoredPrefsUtil::SetStringList(std::string_view key, const std::vector<std::string>& list)
{
    // The line break is the separator, so an element must not contain one: "a\nb" would come back
    // as two elements.
    SetString(key, fmt::format("{}", fmt::join(list, "\n")));
}

std::vector<int32_t> StoredPrefsUtil::GetIntList(std::string_view key, const std::vector<int32_t>& defaultList)
{
    const std::string text = GetString(key, "");
    std::vector<int32_t> list;
    for (std::string_view piece : SplitDroppingEmpty(text, '|')) {
        std::optional<int64_t> number = ParseInteger(piece, INT32_MIN, INT32_MAX);
        if (!number) {
            ReportMalformed(key, "32-bit integers joined by \"|\"", text,
                fmt::format("[{}]", fmt::join(defaultList, "|")));
            // One bad piece discards the numbers already read: "1|x|3" gives the default list, not
            // a list with 1 in it.
            return defaultList;
        }
        list.push_back(static_cast<int32_t>(*number));
    }
    return list;
}

void StoredPrefsUtil::SetIntList(std::string_view key, const std::vector<int32_t>& list)
{
    // {1, -2, 3} is stored as "1|-2|3". An empty list is stored as an empty text, which reads back
    // as an empty list.
    SetString(key, fmt::format("{}", fmt::join(list, "|")));
}

std::string StoredPrefsUtil::DoubleToText(double value)
{
    char buffer[64];
    // The shortest form of a double needs at most 24 characters, as in "-1.7976931348623157e+308",
    // so the buffer cannot run out. to_chars writes no terminator, hence the end pointer below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> StoredPrefsUtil::ParseDouble(std::string_view text)
{
    // from_chars skips neither blanks nor a plus sign, so both are removed before it runs.
    text = TrimBlanks(text);
    // One leading '+' is allowed, not "+-".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "1.5x" stops at the x and is refused. "1e999" is
    // refused as out of range for a double.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int64_t> StoredPrefsUtil::ParseInteger(std::string_view text, int64_t min, int64_t max)
{
    text = TrimBlanks(text);
    // One leading '+' is allowed, not "+-".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The value is read as 64 bits first and then held against the caller's range: "3000000000"
    // parses, but is above INT32_MAX (2147483647), so GetIntList gets nothing for it.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

void StoredPrefsUtil::ReportMalformed(std::string_view key, std::string_view expected, std::string_view found,
    std::string_view fallback)
{
    // Only logs. The stored text stays as it is, so each later read of the key warns again until
    // something else is written.
    engine::Log::Warning("StoredPrefsUtil: key \"{}\" expected {}, found \"{}\"; using {}", key, expected, found,
        fallback);
}

} // namespace game
