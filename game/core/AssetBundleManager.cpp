/*
 * Turns a bundle name into a file path under the platform's streaming-assets folder and loads it,
 * and releases bundles again.
 */
#include "game/core/AssetBundleManager.h"

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace game {

std::shared_ptr<engine::AssetBundle> AssetBundleManager::LoadAssetBundle(BundleName asName)
{
    return LoadAssetBundle(EnumName(asName));
}

std::shared_ptr<engine::AssetBundle> AssetBundleManager::LoadAssetBundle(const std::string& asName)
{
    // Every platform other than Android reads the iOS folder; on Android, background resolves to
    // <streaming assets>/Android/background.
    const std::string platform = engine::Application::Platform() == "Android" ? "Android" : "iOS";
    const std::string folder = engine::Application::StreamingAssetsPath() + "/" + platform + "/";
    engine::Log::Info("AssetBundleManager: {}", folder);
    return engine::AssetBundle::LoadFromFile(folder + asName);
}

void AssetBundleManager::UnloadAssetBundle(const std::shared_ptr<engine::AssetBundle>& assetBundle)
{
    if (assetBundle)
        assetBundle->Unload(true);
    // Runs even without a bundle, so a call with nothing still sweeps unused assets.
    engine::Resources::UnloadUnusedAssets();
}

} // namespace game
