/*
 * Raises the resume event on unpause, provided a handler is connected.
 */
#include "sdk/ads/LumafenSDK.h"

namespace Lumafen {

void LumafenSDK::OnApplicationPause(bool paused)
{
    if (!paused && OnApplicationResume)
        OnApplicationResume();
}

} // namespace Lumafen
