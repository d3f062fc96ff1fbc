#pragma once

#include "engine/json/Json.h"

#include <mutex>
#include <string>

namespace platform {

// Appends records as one JSON line each to a file, so a person can read what the game sends. The local vendor
// stand-ins share one log, "analytics.jsonl" in the data folder. A line that cannot be written is logged once and
// dropped; nothing else fails. Safe to use from any thread.
class JsonLinesLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `folder` empty: the data folder, looked up at each write (tests and the game may move it after start-up).
    explicit JsonLinesLog(std::string folder = {});

    // Writes `record` with a leading "time" (UTC, ISO 8601 with milliseconds) and "source" member.
    void Append(const std::string& source, const engine::Json& record);
    std::string Path() const;

    // The log shared by the local stand-ins.
    static JsonLinesLog& Shared();

private:
    std::string m_Folder;
    std::mutex m_Mutex;
    bool m_Warned = false;
};

} // namespace platform
