#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace Lumafen {

// The ads' pause hook on the persistent object "LumafenAds" (not the SDK entry): when the application comes back
// from the background it raises the ads' resume event; a pause itself does nothing.
class LumafenSDK : public engine::Component {
public:
    // The ads' resume event; the ad base connects it.
    static inline std::function<void()> OnApplicationResume;

protected:
    void OnApplicationPause(bool paused) override;
};

} // namespace Lumafen
