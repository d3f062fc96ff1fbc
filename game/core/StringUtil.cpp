/*
 * Checks, edits, measures and converts UTF-8 text held in byte strings. Work on characters goes
 * through Decode, which turns bytes into code points, and Encode, which writes one code point
 * back; masking and the last-index search convert to UTF-16 so that their numbers count its units.
 * Patterns passed in by callers go through Compile on each use, and its empty optional makes the
 * caller fall back to a result of its own.
 */
#include "game/core/StringUtil.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>

namespace game {

namespace {

// std::regex reports a bad pattern by throwing; the exception ends here, so callers need only test
// the optional.
std::optional<std::regex> Compile(std::string_view pattern)
{
    try {
        return std::regex(pattern.begin(), pattern.end(), std::regex::ECMAScript);
    } catch (const std::regex_error& e) {
        engine::Log::Warning("StringUtil: pattern \"{}\" does not compile: {}", pattern, e.what());
        return std::nullopt;
    }
}

// The code points of UTF-8 text; malformed bytes become U+FFFD.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xE4 >> 4 is 0xE, so two. A
        // stray continuation byte such as 0x80 fits no form and gives -1.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // Well-formed bits can still be illegal: a code point written longer than needed (C0 80
        // for 0), a surrogate, or a value above U+10FFFF.
        if (valid && ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)
                || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Skipping a single byte lets a valid character right after a broken one still be
            // read; E4 B8 at the end of the text gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Writes the shortest form: U+4E2D becomes E4 B8 AD. The value is not checked here, so callers
// must pass no surrogates.
void Encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool StringUtil::IsNumberID(std::string_view value)
{
    static const std::regex pattern("^[1-9]*[0-9]*$");
    return std::regex_search(value.begin(), value.end(), pattern);
}

// The match may lie anywhere, so a pattern meant for the whole value needs ^ and $: "[0-9]"
// accepts "a1".
bool StringUtil::QuickValidate(std::string_view pattern, std::string_view value)
{
    if (value.empty())
        return false;
    const std::optional<std::regex> regex = Compile(pattern);
    return regex && std::regex_search(value.begin(), value.end(), *regex);
}

std::string StringUtil::FiltrationString(std::string_view pattern, std::string_view value)
{
    if (pattern.empty() || value.empty())
        return "未知";
    const std::optional<std::regex> regex = Compile(pattern);
    if (!regex)
        return {};
    // Matches are joined without a separator: "[0-9]+" on "a12b3" gives "123".
    std::string out;
    for (auto it = std::cregex_iterator(value.data(), value.data() + value.size(), *regex);
         it != std::cregex_iterator(); ++it)
        out += it->str();
    return out;
}

std::string StringUtil::ReplaceString(std::string_view pattern, std::string_view value, std::string_view replacement)
{
    const std::optional<std::regex> regex = Compile(pattern);
    if (!regex)
        return std::string(value);
    return std::regex_replace(std::string(value), *regex, std::string(replacement));
}

std::string StringUtil::GetRepleseStr(std::string_view value, int start, int length, std::string_view mask)
{
    const std::u16string text = ToUtf16(value);
    const size_t from = static_cast<size_t>(std::clamp(start, 0, static_cast<int>(text.size())));
    // In 64 bits: start + length may pass the int range.
    const size_t to = static_cast<size_t>(std::clamp(static_cast<int64_t>(start) + std::max(length, 0),
        static_cast<int64_t>(from), static_cast<int64_t>(text.size())));
    std::string out = FromUtf16(std::u16string_view(text).substr(0, from));
    for (size_t i = from; i < to; ++i)
        out += mask;
    out += FromUtf16(std::u16string_view(text).substr(to));
    return out;
}

int StringUtil::StringLength(std::string_view value)
{
    int width = 0;
    for (char32_t cp : Decode(value))
        width += cp < 0x80 ? 1 : 2;
    return width;
}

std::string StringUtil::ClipString(std::string_view value, int width)
{
    if (StringLength(value) <= width)
        return std::string(value);
    std::string out;
    int used = 0;
    for (char32_t cp : Decode(value)) {
        const int w = cp < 0x80 ? 1 : 2;
        // Stops at the first character that does not fit, so the result stays a prefix: "ab中文" at
        // width 5 keeps "ab中", which is 4 wide. The dots come on top of the width.
        if (used + w > width)
            break;
        used += w;
        Encode(cp, out);
    }
    return out + "...";
}

int StringUtil::GetStrCount(std::string_view value, std::string_view part)
{
    if (part.empty())
        return 0;
    int count = 0;
    // Moving on by one byte, not by the length of the part, counts overlaps: "aa" is found twice
    // in "aaa".
    for (size_t at = value.find(part); at != std::string_view::npos; at = value.find(part, at + 1))
        ++count;
    return count;
}

int StringUtil::GetLastIndexOf(std::string_view value, std::string_view part)
{
    const size_t at = value.rfind(part);
    if (at == std::string_view::npos)
        return -1;
    // rfind gives a byte offset; converting the text before it yields UTF-16 units: "a" in "中a" is
    // at byte 3 but index 1.
    return static_cast<int>(ToUtf16(value.substr(0, at)).size());
}

std::string StringUtil::ByteToString(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (char32_t cp : Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        Encode(cp, text);
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    // Text of blanks alone ends here, because substr would throw for a start of npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::u16string StringUtil::ToUtf16(std::string_view text)
{
    std::u16string out;
    for (char32_t cp : Decode(text)) {
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // The 20 bits left are split into two halves of ten: U+1F600 leaves 0xF600, giving
            // D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

std::string StringUtil::FromUtf16(std::u16string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high half counts only with a low half right after it, and the pair uses up two units.
        // Either half alone becomes U+FFFD, since Encode would turn it into invalid UTF-8.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = U'\uFFFD';
        }
        Encode(cp, out);
    }
    return out;
}

std::string StringUtil::ToUpper(std::string text)
{
    // The lambda takes unsigned char because std::toupper is undefined for the negative values
    // that bytes from 0x80 up have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace game
