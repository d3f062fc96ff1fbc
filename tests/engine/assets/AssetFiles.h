#pragma once

// Forwards to the shared test helpers under their old names.
#include "tests/support/AssetFiles.h"

namespace assets_test {
using testsupport::Rgba;
using testsupport::TempFolder;
using testsupport::WritePng;
using testsupport::WriteSilentWav;
using testsupport::WriteSolidPng;
using testsupport::WriteWav;
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
} // namespace assets_test
