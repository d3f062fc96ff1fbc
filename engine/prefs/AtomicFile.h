#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Why a write failed: `reason` names the step and the system's error without any file name, so that the same
// failure compares equal from one temporary file to the next; `message` is the whole story for the log.
struct WriteError {
    std::string reason;
    std::string message;
};

// Writes `text` to a temporary file of its own next to `path` (named after this process and a count, so two
// processes or two writers never share one) and flushes it to disk. Creates the folder when missing. On failure the
// temporary file is removed and `error` says what failed.
bool WriteTemporary(const std::filesystem::path& path, const std::string& text, std::filesystem::path& temporary,
    WriteError& error);

// Renames a written temporary file over `path`, so the path holds either the old or the whole new file at any
// moment, and makes the rename durable. On failure the temporary file is removed and the old file is untouched.
bool ReplaceWithTemporary(const std::filesystem::path& path, const std::filesystem::path& temporary, WriteError& error);

// Both steps: replaces the file at `path` with `text` so that a crash leaves either the old or the new file, never
// half of one. False, with the reason in `error`, when any step failed (the old file is then untouched).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);

} // namespace engine
