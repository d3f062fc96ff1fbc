/*
 * Turns each record into one line of JSON text and appends it to the log file. The text is built
 * before the lock is taken; the mutex covers the file work and the warn-once flag, so lines from
 * several threads do not mix.
 */
#include "platform/JsonLinesLog.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

std::string IsoTime(const engine::DateTime& utc)
{
    // A millisecond is 10,000 ticks; the remainder drops whole seconds. 12,345,678 ticks give
    // 1234, then 234.
    int millis = static_cast<int>(utc.Ticks() / 10'000 % 1000);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                       utc.Minute(), utc.Second(), millis);
}

} // namespace

JsonLinesLog::JsonLinesLog(std::string folder) : m_Folder(std::move(folder)) {}

std::string JsonLinesLog::Path() const
{
    std::string folder = m_Folder.empty() ? engine::Application::PersistentDataPath() : m_Folder;
    return (std::filesystem::path(folder) / kFileName).string();
}

void JsonLinesLog::Append(const std::string& source, const engine::Json& record)
{
    engine::Json line = engine::Json::object();
    line["time"] = IsoTime(engine::Clock::UtcNow());
    line["source"] = source;
    // A record that is not an object leaves a line with only the time and source. A member named
    // "time" or "source" replaces the value set above.
    if (record.is_object())
        for (auto it = record.begin(); it != record.end(); ++it)
            line[it.key()] = it.value();
    std::string text = engine::DumpJson(line) + "\n";

    std::lock_guard lock(m_Mutex);
    std::string path = Path();
    std::FILE* file = std::fopen(path.c_str(), "ab");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written && !m_Warned) {
        m_Warned = true;
        engine::Log::Warning("Analytics log {} cannot be written; its lines are dropped", path);
    }
}

JsonLinesLog& JsonLinesLog::Shared()
{
    static JsonLinesLog log;
    return log;
}

} // namespace platform
