/*
 * Compiles a pattern once with the 16-bit PCRE2 library and then deletes its matches from UTF-16
 * texts. A failed compilation leaves m_Code null, which RemoveAll takes as a pattern without
 * matches, so callers get their text back unchanged.
 */
#include "game/widgets/UnicodePattern.h"

#include "engine/core/Log.h"

// Must stand before the include: it makes the unsuffixed PCRE2 names mean the 16-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <vector>

namespace game {

struct UnicodePattern::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

UnicodePattern::UnicodePattern(std::string_view pattern) : m_Pattern(pattern)
{
    // Patterns are ASCII (non-ASCII characters are written \x{hhhh}), so each byte is one code unit.
    const std::u16string units(pattern.begin(), pattern.end());
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Without the UTF option, PCRE2 treats each 16-bit unit as a character.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(units.data()), units.size(), 0, &error, &offset,
                                     nullptr);
    if (!code) {
        PCRE2_UCHAR message[256] = {};
        pcre2_get_error_message(error, message, 256);
        std::string text;
        for (const PCRE2_UCHAR* c = message; *c; ++c)
            text.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
        engine::Log::Error("UnicodePattern: \"{}\" does not compile at {}: {}", m_Pattern, offset, text);
        return;
    }
    m_Code = std::make_unique<Code>();
    m_Code->code = code;
}

// Defaulted here because Code is incomplete in the header, and unique_ptr needs the full type to
// delete it.
UnicodePattern::~UnicodePattern() = default;
UnicodePattern::UnicodePattern(UnicodePattern&&) noexcept = default;
UnicodePattern& UnicodePattern::operator=(UnicodePattern&&) noexcept = default;

std::u16string UnicodePattern::RemoveAll(const std::u16string& text) const
{
    if (!m_Code || text.empty())
        return text;
    // Removing only shortens the text, so its own length is room enough.
    std::vector<PCRE2_UCHAR> out(text.size() + 1);
    // Holds the buffer's capacity on entry, including the closing zero, and the result's length
    // without it on success.
    PCRE2_SIZE length = out.size();
    const PCRE2_UCHAR empty[1] = {0};
    const int rc = pcre2_substitute(m_Code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                    PCRE2_SUBSTITUTE_GLOBAL, nullptr, nullptr, empty, 0, out.data(), &length);
    if (rc < 0) {
        engine::Log::Error("UnicodePattern: \"{}\" failed on a text of {} units ({})", m_Pattern, text.size(), rc);
        return text;
    }
    return std::u16string(reinterpret_cast<const char16_t*>(out.data()), length);
}

} // namespace game
