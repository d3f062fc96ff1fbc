#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// What the game and the SDK ask of the application and the device. Values are fixed for the desktop build and can
// be set by tests (and by the presenter, for the screen).
class Application {
public:
    static std::string Version();
    static void SetVersion(std::string version);
    static std::string Identifier();
    static std::string ProductName();
    // Always "Android": the data and the SDK's choices follow the phone build.
    static std::string Platform() { return "Android"; }
    static bool IsEditor() { return false; }

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Records the link; when a desktop opener is installed (the window build), hands it to the desktop.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();
    // Opens links for real: runs the desktop's opener program directly with the link as its only argument.
    static void SetDesktopOpener(bool enabled);

    static void Quit();

    // The user's data folder (stored preferences, analytics log); created on demand.
    static std::string PersistentDataPath();
    // Returns the folder set before ("" when none was), so that a caller can put it back.
    static std::string SetPersistentDataPath(std::string path);
    // The folder that holds "Android/<bundle>/" asset bundles.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);

    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string language);
    // The country code of the device's locale ("US" unless set).
    static std::string Country();
    static void SetCountry(std::string country);
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
};

// The screen in pixels, and the safe area inside it (y up, as the UI counts it).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // The whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();
    static float Dpi() { return 160.0f; }
};

} // namespace engine
