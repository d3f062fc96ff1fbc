/*
 * Looks up a key, formats the result if there are arguments, and writes it to the label on the
 * same object. An empty key leaves the label as it is.
 */
#include "game/widgets/LocalizationText.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/widgets/Localization.h"

#include <fmt/args.h>
#include <fmt/format.h>

namespace game {

void LocalizationText::SetKey()
{
    if (KeyString.empty())
        return;
    std::string text = Localization::Get(KeyString);
    if (!FormatArgs.empty()) {
        fmt::dynamic_format_arg_store<fmt::format_context> args;
        // The arguments go in as strings, so a numeric placeholder such as {0:d} throws and the
        // text stays unformatted.
        for (const std::string& arg : FormatArgs)
            args.push_back(arg);
        try {
            text = fmt::vformat(text, args);
        } catch (const fmt::format_error& e) {
            // A translation whose placeholders do not fit its arguments shows as written.
            engine::Log::Error("LocalizationText: key {} does not format: {}", KeyString, e.what());
        }
    }
    if (auto* label = GetComponent<engine::Text>())
        label->SetText(std::move(text));
}

void LocalizationText::SetKey(std::vector<std::string> format)
{
    // Stored and not just used, so a later SetKey() without arguments formats with the same ones.
    FormatArgs = std::move(format);
    SetKey();
}

} // namespace game
