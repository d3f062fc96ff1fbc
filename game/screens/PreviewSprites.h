#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "game/core/AssetBundleManager.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// The pictures of the chapter list and the level grid, read from a preview bundle. A picture the bundle lacks
// stays an empty slot, so the slots keep their indices; a bundle that does not load gives no slots. Readers take
// pictures through At, which gives nothing for an empty list or an index outside it, and then show a plain cell.
struct PreviewSprites {
    // Opens the bundle and takes the pictures of `names`, in order; the bundle is unloaded keeping the pictures and
    // comes back through `bundle` (nothing when it did not load), for its owner to release with
    // AssetBundleManager::UnloadAssetBundle when the screen goes.
    static std::vector<engine::SpritePtr> Load(BundleName name, const std::vector<std::string>& names,
                                               std::shared_ptr<engine::AssetBundle>& bundle);
    // Lets go of the pictures and releases the bundle (nothing when there is none).
    static void Release(std::vector<engine::SpritePtr>& sprites, std::shared_ptr<engine::AssetBundle>& bundle);
    // The picture at `index`, or nothing.
    static engine::SpritePtr At(const std::vector<engine::SpritePtr>& sprites, int index);
    // The picture at `index` counted round the list (the chapter pictures repeat), or nothing for an empty list.
    static engine::SpritePtr Cycled(const std::vector<engine::SpritePtr>& sprites, int index);
};

} // namespace game
