/*
 * Treats a folder of .png and .wav files as an asset bundle. Loading a bundle only lists the
 * files; a sprite or sound is read when first asked for and then kept in the bundle's cache, so
 * later requests share the same object. Unloading ends all access through the bundle and either
 * drops its cached references or moves them to a global retained list. ReleaseUnusedAssets later
 * frees those that nothing else holds. Only that list is guarded by a mutex; a bundle's own maps
 * are not.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/assets/AssetLoadQueue.h"
#include "engine/assets/ImageFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
// Assets of bundles unloaded without their objects, kept until nothing else holds them.
std::mutex g_RetainedMutex;
// Pointers to const void let sprites and clips share one list; each shared_ptr still destroys its
// object as the right type.
std::vector<std::shared_ptr<const void>> g_Retained;

void Retain(std::shared_ptr<const void> asset)
{
    std::lock_guard lock(g_RetainedMutex);
    g_Retained.push_back(std::move(asset));
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: passing a negative char to tolower is undefined, and
    // bytes of non-ASCII names can be negative.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

// Files that differ only in extension share an entry: card.png and card.wav both fill "card", one
// as picture and one as sound. Extensions match in any case, while the name keeps its spelling.
// Other files are ignored, and subfolders are not searched.
std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder(path);
    if (!fs::is_directory(folder, ec)) {
        Log::Warning("Asset bundle {} could not be loaded: no such folder", path);
        return nullptr;
    }
    std::map<std::string, Entry> entries;
    // The error code overloads keep the scan from throwing. A failed step ends the loop, and the
    // check after it returns null rather than a half-filled bundle.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string extension = Lower(it->path().extension().string());
        const std::string name = it->path().stem().string();
        if (extension == ".png")
            entries[name].picture = it->path().string();
        else if (extension == ".wav")
            entries[name].sound = it->path().string();
    }
    if (ec) {
        Log::Warning("Asset bundle {} could not be read: {}", path, ec.message());
        return nullptr;
    }
    std::string name = folder.filename().string();
    if (name.empty())
        name = folder.parent_path().filename().string(); // "…/card_1/"
    return std::shared_ptr<AssetBundle>(new AssetBundle(path, std::move(name), std::move(entries)));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path)
{
    auto request = std::make_shared<AssetBundleCreateRequest>();
    // The job holds its own copies of the request and the path, so the caller may drop both. The
    // bundle is set before the request completes, and a failed load completes too, with a null
    // bundle.
    AssetLoadQueue::Defer([request, path] {
        request->SetBundle(LoadFromFile(path));
        request->Complete();
    });
    return request;
}

AssetBundle::AssetBundle(std::string path, std::string name, std::map<std::string, Entry> entries)
    : m_Path(std::move(path)), m_Name(std::move(name)), m_Entries(std::move(entries))
{
}

// Does not call Unload, so cached assets are not retained: those nobody else holds are freed with
// the bundle.
AssetBundle::~AssetBundle() = default;

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    if (m_Unloaded)
        return names;
    for (const auto& [name, entry] : m_Entries)
        names.push_back(name);
    return names;
}

bool AssetBundle::Contains(const std::string& name) const
{
    std::string key;
    return !m_Unloaded && FindEntry(name, key);
}

// Tries the exact name first, then compares all names without regard to case, where the first in
// map order wins. The key receives the stored spelling, so "Card_1" and "card_1" reach the same
// cached asset. The returned pointer is valid until Unload clears the entries.
const AssetBundle::Entry* AssetBundle::FindEntry(const std::string& name, std::string& key) const
{
    if (auto it = m_Entries.find(name); it != m_Entries.end()) {
        key = it->first;
        return &it->second;
    }
    const std::string wanted = Lower(name);
    for (const auto& [entryName, entry] : m_Entries) {
        if (Lower(entryName) == wanted) {
            key = entryName;
            return &entry;
        }
    }
    return nullptr;
}

// Warns when the bundle is unloaded, unlike Contains, which quietly answers false.
bool AssetBundle::Usable(const std::string& name) const
{
    if (m_Unloaded)
        Log::Warning("Asset bundle '{}' is unloaded; '{}' cannot be loaded from it", m_Name, name);
    return !m_Unloaded;
}

template <> std::shared_ptr<Sprite> AssetBundle::LoadAsset<Sprite>(const std::string& name)
{
    if (!Usable(name))
        return nullptr;
    std::string key;
    const Entry* entry = FindEntry(name, key);
    // An entry made from a sound alone has an empty picture path, so it counts as missing here.
    if (!entry || entry->picture.empty()) {
        Log::Warning("Asset bundle '{}' has no sprite '{}'", m_Name, name);
        return nullptr;
    }
    if (auto it = m_Sprites.find(key); it != m_Sprites.end())
        return it->second;
    SpritePtr sprite = LoadSpriteFromFile(entry->picture, key);
    // Only a successful load is cached; after a failure the next request reads the file again.
    if (sprite)
        m_Sprites.emplace(key, sprite);
    return sprite;
}

template <> std::shared_ptr<AudioClip> AssetBundle::LoadAsset<AudioClip>(const std::string& name)
{
    if (!Usable(name))
        return nullptr;
    std::string key;
    const Entry* entry = FindEntry(name, key);
    if (!entry || entry->sound.empty()) {
        Log::Warning("Asset bundle '{}' has no sound '{}'", m_Name, name);
        return nullptr;
    }
    // Clips have their own cache, so one name can hand out both a sprite and a sound.
    if (auto it = m_Clips.find(key); it != m_Clips.end())
        return it->second;
    AudioClipPtr clip = AudioClip::LoadFromFile(entry->sound, key);
    if (clip)
        m_Clips.emplace(key, clip);
    return clip;
}

SpritePtr AssetBundle::LoadSprite(const std::string& name) { return LoadAsset<Sprite>(name); }

AudioClipPtr AssetBundle::LoadAudioClip(const std::string& name) { return LoadAsset<AudioClip>(name); }

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    if (m_Unloaded)
        return;
    // Unloading works once: calling it again with true does not free assets that a first call with
    // false retained.
    m_Unloaded = true;
    if (!unloadAllLoadedObjects) {
        for (auto& [name, sprite] : m_Sprites)
            Retain(std::move(sprite));
        for (auto& [name, clip] : m_Clips)
            Retain(std::move(clip));
    }
    // Drops the bundle's own references. Even when unloading all objects, an asset still held
    // elsewhere lives on until that holder lets go.
    m_Sprites.clear();
    m_Clips.clear();
    m_Entries.clear();
}

size_t AssetBundle::ReleaseUnusedAssets()
{
    // Declared outside the locked block so that the assets are destroyed only after the mutex is
    // released.
    std::vector<std::shared_ptr<const void>> unused;
    {
        std::lock_guard lock(g_RetainedMutex);
        // A use count of 1 means only this list holds the asset. With counts 1, 2 and 1, the asset
        // with 2 stays and the call returns 2.
        auto kept = std::partition(g_Retained.begin(), g_Retained.end(),
            [](const std::shared_ptr<const void>& asset) { return asset.use_count() > 1; });
        unused.assign(std::make_move_iterator(kept), std::make_move_iterator(g_Retained.end()));
        g_Retained.erase(kept, g_Retained.end());
    }
    // Freed outside the lock.
    return unused.size();
}

size_t AssetBundle::RetainedAssetCount()
{
    std::lock_guard lock(g_RetainedMutex);
    return g_Retained.size();
}

} // namespace engine
