#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Replaces the file at `path` with `text` so that a crash leaves either the old or the new file, never half of one:
// the text goes to "<path>.tmp", is flushed, renamed over the file, and the folder is flushed. Creates the folder
// when missing. False, with the reason in `error`, when any step failed (the old file is then untouched).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);

} // namespace engine
