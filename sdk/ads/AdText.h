#pragma once

#include <string>

namespace Lumafen {

// A number as the ads' log lines write it: the shortest text that reads back to the same double ("0.004", "10").
std::string NumberText(double value);

} // namespace Lumafen
