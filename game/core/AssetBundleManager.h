#pragma once

#include "engine/assets/AssetBundle.h"
#include "game/core/EnumNames.h"

#include <memory>
#include <string>

namespace game {

// The game's asset bundles; each bundle's folder is named after its member.
enum class BundleName { levelpreview = 0, chapterpreview = 1, background = 2 };

template <> struct EnumMembers<BundleName> {
    static constexpr std::array<std::pair<BundleName, std::string_view>, 3> list{{
        {BundleName::levelpreview, "levelpreview"},
        {BundleName::chapterpreview, "chapterpreview"},
        {BundleName::background, "background"},
    }};
};

// Loads and unloads the game's asset bundles from the streaming-assets folder of the platform ("Android" here).
// Screens load a bundle when shown and unload it when closed or destroyed.
class AssetBundleManager {
public:
    AssetBundleManager() = delete;

    static std::shared_ptr<engine::AssetBundle> LoadAssetBundle(BundleName asName);
    // The bundle <streaming assets>/<platform>/<asName>; nothing (with a log line) when it cannot be loaded.
    static std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string& asName);
    // Unloads the bundle with every asset loaded from it (nothing for no bundle), then frees the assets that
    // nothing uses any more.
    static void UnloadAssetBundle(const std::shared_ptr<engine::AssetBundle>& assetBundle);
};

} // namespace game
