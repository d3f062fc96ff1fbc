/*
 * Builds bracketed log lines and passes them to the engine's log while a stored switch is on. The
 * four public overloads differ only in level and in whether a tag is given; they meet in Write,
 * which checks the switch and lets Line build the text. The switch is not cached here, so each
 * call reads the preferences.
 */
#include "sdk/core/LumaLogger.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <optional>
#include <string>

namespace {

// The tagged form keeps its brackets also for an empty tag.
std::string Line(std::optional<std::string_view> tag, std::string_view message)
{
    std::string line;
    // The 8 covers the fixed characters: two bracket pairs, a space after each and the trailing
    // space make 7 in the tagged form.
    line.reserve(LumaLogger::SdkTag.size() + (tag ? tag->size() : 0) + message.size() + 8);
    line += '[';
    line += LumaLogger::SdkTag;
    line += "] ";
    if (tag) {
        line += '[';
        line += *tag;
        line += "] ";
    }
    line += message;
    line += ' ';
    return line;
}

// The switch is read first, so with logging off no line is built.
void Write(engine::LogLevel level, std::optional<std::string_view> tag, std::string_view message)
{
    if (LumaLogger::IsVerboseLoggingEnabled())
        engine::Log::Write(level, Line(tag, message));
}

} // namespace

void LumaLogger::Log(std::string_view tag, std::string_view message) { Write(engine::LogLevel::Info, tag, message); }
void LumaLogger::Log(std::string_view message) { Write(engine::LogLevel::Info, std::nullopt, message); }
void LumaLogger::LogError(std::string_view tag, std::string_view message)
{
    Write(engine::LogLevel::Error, tag, message);
}
void LumaLogger::LogError(std::string_view message) { Write(engine::LogLevel::Error, std::nullopt, message); }

void LumaLogger::SetVerboseLogging(bool enabled)
{
    engine::PlayerPrefs::SetInt(KeyVerboseLoggingEnabled, enabled ? 1 : 0);
}

bool LumaLogger::IsVerboseLoggingEnabled()
{
    return engine::PlayerPrefs::GetInt(KeyVerboseLoggingEnabled, 0) == 1;
}
