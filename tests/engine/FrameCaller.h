#pragma once

// Forwards to the shared test helpers under their old names.
#include "tests/support/Frames.h"

namespace enginetest {
using testsupport::FrameCaller;
} // namespace enginetest
