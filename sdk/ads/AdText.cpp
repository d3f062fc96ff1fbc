/*
 * Turns a double into log text by wrapping it in a ParamValue and handing that to ParamText.
 */
#include "sdk/ads/AdText.h"

#include "sdk/core/ParamValue.h"

namespace Lumafen {

std::string NumberText(double value) { return ParamText(ParamValue(value)); }

} // namespace Lumafen
