#pragma once

// Forwards to the shared test helpers under their old names.
#include "tests/support/TempFolder.h"

namespace prefs_test {
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
} // namespace prefs_test
