#pragma once

namespace platform {

// Installs the desktop game's local implementation of each vendor stand-in; the executable calls it once the data
// folder is known. Tests install fakes instead.
void InstallLocalServices();

} // namespace platform
