/*
 * Reads named pictures out of an asset bundle into a list whose slots match the names, and looks
 * them up again with the bounds handled. Load hands the bundle back to the caller, who keeps it
 * for Release.
 */
#include "game/screens/PreviewSprites.h"

#include "engine/core/Log.h"

namespace game {

std::vector<engine::SpritePtr> PreviewSprites::Load(BundleName name, const std::vector<std::string>& names,
                                                    std::shared_ptr<engine::AssetBundle>& bundle)
{
    std::vector<engine::SpritePtr> sprites;
    bundle = AssetBundleManager::LoadAssetBundle(name);
    if (!bundle) {
        engine::Log::Warning("PreviewSprites: bundle {} did not load, its cells stay plain", EnumName(name));
        return sprites;
    }
    sprites.reserve(names.size());
    int missing = 0;
    for (const std::string& sprite : names) {
        // A missing picture still takes a slot: for three names with the second absent, the list
        // is picture, null, picture and missing is 1.
        sprites.push_back(bundle->Contains(sprite) ? bundle->LoadSprite(sprite) : nullptr);
        missing += sprites.back() == nullptr;
    }
    if (missing > 0)
        engine::Log::Warning("PreviewSprites: {} of {} pictures missing in bundle {}", missing, names.size(),
                             EnumName(name));
    bundle->Unload(false);
    return sprites;
}

void PreviewSprites::Release(std::vector<engine::SpritePtr>& sprites, std::shared_ptr<engine::AssetBundle>& bundle)
{
    sprites.clear();
    if (bundle) {
        AssetBundleManager::UnloadAssetBundle(bundle);
        bundle.reset();
    }
}

engine::SpritePtr PreviewSprites::At(const std::vector<engine::SpritePtr>& sprites, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= sprites.size())
        return nullptr;
    return sprites[static_cast<size_t>(index)];
}

engine::SpritePtr PreviewSprites::Cycled(const std::vector<engine::SpritePtr>& sprites, int index)
{
    // Negatives must go before the cast, which would turn them into huge values, and an empty list
    // before the modulo by its size. Index 7 of 5 pictures then gives slot 2.
    if (sprites.empty() || index < 0)
        return nullptr;
    return sprites[static_cast<size_t>(index) % sprites.size()];
}

} // namespace game
