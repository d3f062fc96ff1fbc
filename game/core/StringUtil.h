#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// General text helpers; the game itself calls none of them except ToUpper and the UTF-16 conversions. Indexes and lengths
// count UTF-16 units, as on the platform these texts come from; patterns are ECMAScript regular expressions, and
// a pattern that does not compile is logged and matches nothing.
class StringUtil {
public:
    StringUtil() = delete;

    // Matches "^[1-9]*[0-9]*$".
    static bool IsNumberID(std::string_view value);
    // False for an empty value, else whether the pattern matches somewhere in it.
    static bool QuickValidate(std::string_view pattern, std::string_view value);
    // All matches of the pattern, concatenated; "未知" when the pattern or the value is empty.
    static std::string FiltrationString(std::string_view pattern, std::string_view value);
    // Every match replaced by `replacement` ($1 etc. refer to groups).
    static std::string ReplaceString(std::string_view pattern, std::string_view value, std::string_view replacement);
    // The `length` units from `start` each replaced by `mask` ("138****5678"); the range is clipped to the text.
    static std::string GetRepleseStr(std::string_view value, int start, int length, std::string_view mask);
    // Display width: ASCII characters count one, every other character two.
    static int StringLength(std::string_view value);
    // The longest start of the text whose display width fits `width`, with "..." appended when it was cut.
    static std::string ClipString(std::string_view value, int width);
    // Occurrences of `part`, overlapping ones included; 0 for an empty part.
    static int GetStrCount(std::string_view value, std::string_view part);
    // Index of the last occurrence of `part`, or -1.
    static int GetLastIndexOf(std::string_view value, std::string_view part);
    // The bytes as UTF-8 text, blanks trimmed at both ends.
    static std::string ByteToString(const std::vector<uint8_t>& bytes);

    // The ASCII letters upper-cased, every other byte as it is (titles such as "FREE BOMB").
    static std::string ToUpper(std::string text);

    // UTF-8 and UTF-16; malformed sequences become U+FFFD.
    static std::u16string ToUtf16(std::string_view text);
    static std::string FromUtf16(std::u16string_view text);
};

} // namespace game
