/*
 * Registers the tile and container builders under their paths and keeps loaded sprites in one
 * cache for the whole process.
 */
#include "game/templates/BoardTemplates.h"

#include "engine/assets/Resources.h"

#include <map>
#include <mutex>

namespace game {

void BoardTemplates::Register()
{
    engine::Resources::RegisterTemplate(CardTemplate, BuildCardTemplate);
    engine::Resources::RegisterTemplate(CardGroupTemplate, BuildCardGroupTemplate);
}

engine::SpritePtr BoardTemplates::SharedSprite(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, engine::SpritePtr> cache;
    const std::string path = "Sprites/" + name;
    const std::optional<std::string> file = engine::Resources::FindFile(path, {".png"});
    // Held through the load as well, so two threads asking for the same picture can't both decode
    // it.
    const std::lock_guard lock(mutex);
    // Keyed by the file found, or by the plain path when there is none.
    const std::string key = file.value_or(path);
    const auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    engine::SpritePtr sprite = engine::Resources::LoadSprite(path);
    // A missing picture is not kept, so that it is logged again rather than silently absent.
    if (sprite)
        cache.emplace(key, sprite);
    return sprite;
}

} // namespace game
