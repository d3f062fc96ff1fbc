#pragma once

#include <string_view>

namespace game {

// The game's calls into the phone's native side. On this platform there is no native helper: installs are never
// found and vibration does nothing.
class NativeUtil {
public:
    NativeUtil() = delete;

    // Whether the app with that package identifier is installed: always false here.
    static bool IsInstall(std::string_view bundleId);
    static void Vibrate(long milliseconds);
    static void VibrateSeries(long milliseconds);
    static bool HasVibrator();
    static void ApplicationExit();
    // Opens the store page of this app.
    static void GotoStore();
    static void PrivacyPolicy();
    static void TermsOfUse();

    // The native helper's class handle: none on this platform.
    static inline const void* NativeClass = nullptr;
    static inline bool VibratePop = true;
};

} // namespace game
