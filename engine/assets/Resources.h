#pragma once

#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AsyncOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Object;

// A panel, tile or list-cell template: a builder that creates the template's object tree and returns its root.
using TemplateBuilder = std::function<Object*()>;

// An asynchronous text request; `Text()` holds the text once done (nothing when the resource is missing).
class TextRequest : public AsyncOperation {
public:
    const std::optional<std::string>& Text() const { return m_Text; }
    void SetText(std::optional<std::string> text) { m_Text = std::move(text); }

private:
    std::optional<std::string> m_Text;
};

// An asynchronous sprite or sound request; `Asset()` holds the asset once done (nothing when it is missing or cannot
// be decoded).
template <typename T>
class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<T>& Asset() const { return m_Asset; }
    void SetAsset(std::shared_ptr<T> asset) { m_Asset = std::move(asset); }

private:
    std::shared_ptr<T> m_Asset;
};

using SpriteRequest = ResourceRequest<Sprite>;
using AudioClipRequest = ResourceRequest<AudioClip>;
using TemplateRequest = ResourceRequest<TemplateBuilder>;

// The game's resources: files under the assets roots, addressed without extension ("Levels/Relax/level_12" is
// "Levels/Relax/level_12.json" under a root), and templates registered in code under a path ("Prefabs/PlayPanel").
// Roots are searched in order; by default the build's generated assets, then the hand-made ones.
class Resources {
public:
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // The file of a resource path with one of the given extensions, or nothing.
    static std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& extensions);

    // A text resource (".json", ".txt" or no extension); nothing and a log line when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // Read over the next frame; completes on the main thread.
    static std::shared_ptr<TextRequest> LoadTextAsync(const std::string& path);

    // A picture resource (".png"), as a sprite named after the file; nothing and a log line when missing or broken.
    static SpritePtr LoadSprite(const std::string& path);
    static std::shared_ptr<SpriteRequest> LoadSpriteAsync(const std::string& path);
    // A sound resource (".wav", "Sounds/click"), as a clip named after the file; nothing and a log line when
    // missing or broken. Each call decodes the file again: callers keep the clips they want to reuse.
    static AudioClipPtr LoadAudioClip(const std::string& path);
    static std::shared_ptr<AudioClipRequest> LoadAudioClipAsync(const std::string& path);

    // Frees the assets that nothing uses any more: those of unloaded asset bundles that no one holds. Assets held
    // through a pointer stay alive whatever happens; this only lets go of the engine's own references. Returns how
    // many were freed.
    static size_t UnloadUnusedAssets();

    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    // Takes a template out of the registry; a path that is not registered is no error.
    static void UnregisterTemplate(const std::string& path);
    // The builder registered under a path; nothing and a log line when none is.
    static std::shared_ptr<TemplateBuilder> LoadTemplate(const std::string& path);
    static std::shared_ptr<TemplateRequest> LoadTemplateAsync(const std::string& path);
    // Builds the template under `parent`, keeping the template's local placement. Throws std::runtime_error for a
    // path that is not registered (an error for the caller).
    static Object* Instantiate(const std::string& path, Object* parent = nullptr);
    static Object* Instantiate(const TemplateBuilder& builder, Object* parent = nullptr);
};

} // namespace engine
