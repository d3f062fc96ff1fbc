#pragma once

#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AsyncOperation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;

// An asynchronous bundle load; `Bundle()` holds the bundle once done (nothing when it could not be loaded).
class AssetBundleCreateRequest : public AsyncOperation {
public:
    const std::shared_ptr<AssetBundle>& Bundle() const { return m_Bundle; }
    void SetBundle(std::shared_ptr<AssetBundle> bundle) { m_Bundle = std::move(bundle); }

private:
    std::shared_ptr<AssetBundle> m_Bundle;
};

// A set of assets that ships with the game beside the resources: a folder of PNG pictures (and WAV sounds), usually
// "<StreamingAssetsPath>/Android/<bundle>/". Assets are named after their files without extension ("di" for
// "di.png"), decoded on first request and kept by the bundle, so asking twice gives the same object.
//
// Assets are shared: whoever holds a SpritePtr or AudioClipPtr keeps that asset alive, whatever the bundle does.
// Unload(true) drops the bundle's references at once, so an asset that no one holds is freed there and then;
// Unload(false) hands them to the engine, which keeps them until Resources::UnloadUnusedAssets() frees those that no
// one holds any more. After either, the bundle loads nothing more. Main thread only.
class AssetBundle {
public:
    // Opens the bundle folder at `path`; nothing and a log line when there is no such folder.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    // Opens it over the next frame; completes on the main thread.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // The folder's own name ("card_1").
    const std::string& Name() const { return m_Name; }
    const std::string& Path() const { return m_Path; }
    bool IsUnloaded() const { return m_Unloaded; }

    // Every asset name in the bundle, sorted; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;

    // The asset by name (exact, else ignoring case), for T = Sprite or AudioClip; nothing and a log line when the
    // bundle has none of that name and type, when it cannot be decoded or when the bundle is unloaded.
    template <typename T> std::shared_ptr<T> LoadAsset(const std::string& name);
    SpritePtr LoadSprite(const std::string& name);
    AudioClipPtr LoadAudioClip(const std::string& name);
    // Assets decoded so far and still kept by the bundle.
    size_t LoadedCount() const { return m_Sprites.size() + m_Clips.size(); }

    // Closes the bundle. With `unloadAllLoadedObjects` the bundle lets go of everything it handed out; without,
    // the engine keeps those assets until Resources::UnloadUnusedAssets(). Unloading again does nothing.
    void Unload(bool unloadAllLoadedObjects);

    // Frees the assets of unloaded bundles that no one holds; returns how many. Resources::UnloadUnusedAssets()
    // calls this.
    static size_t ReleaseUnusedAssets();
    // Assets of unloaded bundles that the engine still keeps.
    static size_t RetainedAssetCount();

private:
    struct Entry {
        std::string picture; // file paths; empty when the bundle has no asset of that kind by this name
        std::string sound;
    };

    AssetBundle(std::string path, std::string name, std::map<std::string, Entry> entries);
    const Entry* FindEntry(const std::string& name, std::string& key) const;
    bool Usable(const std::string& name) const;

    std::string m_Path;
    std::string m_Name;
    std::map<std::string, Entry> m_Entries;
    std::map<std::string, SpritePtr> m_Sprites;
    std::map<std::string, AudioClipPtr> m_Clips;
    bool m_Unloaded = false;
};

template <> std::shared_ptr<Sprite> AssetBundle::LoadAsset<Sprite>(const std::string& name);
template <> std::shared_ptr<AudioClip> AssetBundle::LoadAsset<AudioClip>(const std::string& name);

} // namespace engine
