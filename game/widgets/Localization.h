#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The key-based localisation table, the text resource "Localization/Localization": one line per key, cells
// separated by "|", the key first and then its non-empty texts in language order; the key "ID" lists the language
// names. The language in use is the stored integer "language", an index into each key's texts. The table is read
// on first use and kept while the engine runs. Main thread only.
class Localization {
public:
    Localization() = delete;

    static constexpr const char* Path = "Localization/Localization";
    // The stored key of the language index.
    static constexpr const char* LanguageKey = "language";

    // Selects a language by name and returns its name as the table writes it; a name the table lacks selects the
    // first language (with a log line) and returns that one's name.
    static std::string SetLanguage(std::string_view languagetype);
    // The key's text in the stored language; the empty text for an empty or unknown key, or (with an error line)
    // for a key without a text in that language.
    static std::string Get(std::string_view key);

    // The last language name asked for.
    static const std::string& LastLanguage() { return lastLanguage; }
    // Forgets the table, so the next use reads it again.
    static void Unload();

private:
    static void LoadFile();

    static inline bool isLoadFile = false;
    static inline std::map<std::string, std::vector<std::string>, std::less<>> dictionary;
    static inline std::string lastLanguage;
};

} // namespace game
