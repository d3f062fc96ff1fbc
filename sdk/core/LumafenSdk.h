#pragma once

#include <functional>
#include <string_view>

namespace Lumafen {

// The one entry through which the game starts the SDK. Initialize runs the start chain once per process, each
// step waiting for the one before: analytics (the session start runs inside the call), then attribution, remote
// configuration and the consent flow, and last the game's completion, which starts the ads. Where the main
// analytics back-end cannot start the chain stops there. Static. Main thread only.
class LumafenSdk {
public:
    LumafenSdk() = delete;

    static constexpr std::string_view TAG = "LumafenSdk";

    // Set by Initialize and SetDebugMode; the attribution start and the ads back-end read it.
    static inline bool IsDebugMode = false;

    // Starts the chain and returns once analytics is starting, so StatusManager::isFirstOpen already holds.
    // A second call in the same process starts nothing and never calls its `completeCallback`.
    static void Initialize(bool isDebugMode, std::function<void()> completeCallback);
    static void SetDebugMode(bool isDebugMode);

    // Points the SDK core's hooks at the settings and the analytics facade; Initialize does it first.
    static void ConnectHooks();

    // Forgets what every SDK service held in this process (a simulated restart in tests); stored preferences stay.
    static void ResetProcessState();
};

} // namespace Lumafen
