/*
 * Loads a table of texts once into a static map and looks texts up by key and a stored language
 * index. SetLanguage turns a name into that index through the "ID" line, and Get applies the index
 * to the key's own texts. Both load the table on demand, so callers need no set-up call.
 */
#include "game/widgets/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/StoredPrefsUtil.h"

namespace game {

namespace {

// Splits at any of the separator characters; with `skipEmpty` the empty pieces are dropped.
std::vector<std::string> Split(std::string_view text, std::string_view separators, bool skipEmpty)
{
    std::vector<std::string> parts;
    size_t from = 0;
    // The bound includes the end, so a trailing separator yields a last empty piece: "a|" gives
    // "a" and "" unless empty pieces are skipped. Even an empty text gives one piece then, which
    // is why LoadFile can use the first cell unchecked.
    while (from <= text.size()) {
        size_t to = text.find_first_of(separators, from);
        if (to == std::string_view::npos)
            to = text.size();
        if (to > from || !skipEmpty)
            parts.emplace_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

} // namespace

void Localization::LoadFile()
{
    // Without a current engine the flag is not enough and the table is read again on each use.
    if (isLoadFile && engine::Engine::Current())
        return;
    dictionary.clear();
    const std::optional<std::string> table = engine::Resources::LoadText(Path);
    if (table) {
        for (const std::string& line : Split(*table, "\r\n", true)) {
            std::vector<std::string> cells = Split(line, "|", false);
            std::vector<std::string> texts;
            for (size_t i = 1; i < cells.size(); ++i)
                if (!cells[i].empty())
                    texts.push_back(std::move(cells[i]));
            // A key that occurs twice keeps the texts of its later line.
            dictionary[cells[0]] = std::move(texts);
        }
    }
    // Set even when the resource could not be loaded, so a missing table is not tried again on
    // every lookup; Unload clears the flag.
    isLoadFile = true;
}

void Localization::Unload()
{
    dictionary.clear();
    isLoadFile = false;
}

std::string Localization::SetLanguage(std::string_view languagetype)
{
    LoadFile();
    const auto ids = dictionary.find("ID");
    const std::vector<std::string> none;
    // Bound to an empty list when there is no "ID" line, so the search below finds nothing and
    // falls through to the default.
    const std::vector<std::string>& names = ids != dictionary.end() ? ids->second : none;
    lastLanguage = std::string(languagetype);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == languagetype) {
            StoredPrefsUtil::SetInt(LanguageKey, static_cast<int32_t>(i));
            return names[i];
        }
    }
    StoredPrefsUtil::SetInt(LanguageKey, 0);
    engine::Log::Info("there is no this language:" + lastLanguage + " default : english");
    if (names.empty()) {
        engine::Log::Error("Localization: the table has no \"ID\" line of language names");
        return {};
    }
    return names.front();
}

std::string Localization::Get(std::string_view key)
{
    if (key.empty())
        return {};
    LoadFile();
    const auto found = dictionary.find(key);
    if (found == dictionary.end())
        return {};
    // A negative stored index counts as the first language; one past the key's texts ends in the
    // error below.
    const int index = std::max(0, StoredPrefsUtil::GetInt(LanguageKey, 0));
    if (static_cast<size_t>(index) < found->second.size())
        return found->second[static_cast<size_t>(index)];
    engine::Log::Error("Which key = " + std::string(key) + " this line have untranslated words???");
    return {};
}

} // namespace game
