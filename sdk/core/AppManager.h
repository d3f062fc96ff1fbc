#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

// The remote "app_upgrade_config": the version the app should run at least, and whether updating is forced.
struct VersionInfo {
    std::string iOSBuildNumber;
    int androidVersionCode = 0;
    std::string version;
    std::string downloadLink;
    bool isForce = false;
};

// One entry of the remote "app_distribution_config": another app of the publisher.
struct AppInfo {
    std::string bundleId;
    std::string appName;
    std::string iconLink;
    std::string downloadLink;
};

// Decides when to ask the game, through the hub's upgrade event, to offer an app update; a prompt for a version that
// is not forced is asked for once. Static. Main thread only.
class AppManager {
public:
    AppManager() = delete;

    // Stored int per version code: 1 once the prompt for that version was asked for.
    static constexpr std::string_view VERSION_KEY = "lumafen_version_{0}";

    // Raises the upgrade event when the remote config names a newer version code than the installed one.
    static void ShowAppUpgradeFlow();
    // The installed app's version code; 0 when the native helper is not there.
    static int GetVersionCode();
    // The remote "app_upgrade_config"; nothing when empty or not a version record.
    static std::optional<VersionInfo> RequiredVersionInfo();
    // The remote "app_distribution_config"; empty when empty or not a list of app records.
    static std::vector<AppInfo> GetDistributionAppInfos();

    static std::string VersionKey(int versionCode);
};

} // namespace Lumafen
