#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game {

// A regular expression over UTF-16 code units, one code unit per character, with Unicode categories (\p{Cs}
// matches each half of a surrogate pair, so a pattern sees a text as the UI toolkit's platform stored it). Backed
// by PCRE2. A pattern that does not compile is logged and matches nothing.
class UnicodePattern {
public:
    explicit UnicodePattern(std::string_view pattern);
    ~UnicodePattern();
    UnicodePattern(UnicodePattern&&) noexcept;
    UnicodePattern& operator=(UnicodePattern&&) noexcept;

    bool IsValid() const { return m_Code != nullptr; }
    const std::string& Pattern() const { return m_Pattern; }
    // The text with every match removed.
    std::u16string RemoveAll(const std::u16string& text) const;

private:
    struct Code;
    std::string m_Pattern;
    std::unique_ptr<Code> m_Code;
};

} // namespace game
