/*
 * Resolves resource paths to files by trying the roots in order, passes the files to the text,
 * picture and sound decoders, and keeps a separate registry of template builders. The synchronous
 * loaders do the work; each asynchronous one wraps its counterpart in a job for AssetLoadQueue and
 * returns a request that the job fills and then completes. Every file lookup goes through FindFile
 * and the shared root list, while templates never touch the disk.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoadQueue.h"
#include "engine/assets/ImageFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {
std::mutex g_Mutex;
std::vector<std::string> g_Roots = {MAHJONG_BUILD_ASSETS, MAHJONG_SOURCE_ASSETS};

// The map is built on the first call, so a registration made during another file's static
// initialization still finds it constructed.
std::map<std::string, TemplateBuilder>& Templates()
{
    static std::map<std::string, TemplateBuilder> templates;
    return templates;
}

// Resource paths are relative and may not climb out of a root.
bool IsSafePath(const std::string& path)
{
    // A leading slash is refused because joining an absolute path to a root with operator/ would
    // discard the root.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    // Whole path components are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..")
            return false;
    return true;
}

std::optional<std::string> ReadFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // No value means the file could not be opened; an empty file gives an empty string.
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name an asset takes from its file: the last part of the path, without extension.
std::string AssetName(const std::string& path) { return std::filesystem::path(path).stem().string(); }
} // namespace

void Resources::SetRoots(std::vector<std::string> roots)
{
    // FindFile takes the same mutex, so a search sees either the old list or the new one, never a
    // mix.
    std::lock_guard lock(g_Mutex);
    g_Roots = std::move(roots);
}

const std::vector<std::string>& Resources::Roots() { return g_Roots; }

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions)
{
    if (!IsSafePath(path))
        return std::nullopt;
    std::lock_guard lock(g_Mutex);
    // Roots form the outer loop, so an earlier root wins whatever the extension: for LoadText,
    // "x.txt" in the first root beats "x.json" in the second.
    for (const auto& root : g_Roots) {
        for (const auto& ext : extensions) {
            std::filesystem::path file = std::filesystem::path(root) / (path + ext);
            // With an error code is_regular_file does not throw; a candidate that cannot be
            // examined counts as absent and the search goes on.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec))
                return file.string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    // The empty extension comes last, so a path that already carries its extension, such as
    // "notes.csv", is still found.
    auto file = FindFile(path, {".json", ".txt", ""});
    if (!file) {
        Log::Warning("Resource '{}' not found", path);
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text)
        Log::Warning("Resource '{}' could not be read from {}", path, *file);
    return text;
}

std::shared_ptr<TextRequest> Resources::LoadTextAsync(const std::string& path)
{
    auto request = std::make_shared<TextRequest>();
    // The job holds its own reference to the request and a copy of the path, so it runs even if
    // the caller drops both. The text must be set before Complete(), otherwise a request could be
    // done without its result.
    AssetLoadQueue::Defer([request, path] {
        request->SetText(LoadText(path));
        request->Complete();
    });
    return request;
}

SpritePtr Resources::LoadSprite(const std::string& path)
{
    auto file = FindFile(path, {".png"});
    if (!file) {
        Log::Warning("Resource '{}' not found", path);
        return nullptr;
    }
    return LoadSpriteFromFile(*file, AssetName(*file));
}

std::shared_ptr<SpriteRequest> Resources::LoadSpriteAsync(const std::string& path)
{
    auto request = std::make_shared<SpriteRequest>();
    AssetLoadQueue::Defer([request, path] {
        request->SetAsset(LoadSprite(path));
        request->Complete();
    });
    return request;
}

AudioClipPtr Resources::LoadAudioClip(const std::string& path)
{
    auto file = FindFile(path, {".wav"});
    if (!file) {
        Log::Warning("Resource '{}' not found", path);
        return nullptr;
    }
    return AudioClip::LoadFromFile(*file, AssetName(*file));
}

std::shared_ptr<AudioClipRequest> Resources::LoadAudioClipAsync(const std::string& path)
{
    auto request = std::make_shared<AudioClipRequest>();
    AssetLoadQueue::Defer([request, path] {
        request->SetAsset(LoadAudioClip(path));
        request->Complete();
    });
    return request;
}

size_t Resources::UnloadUnusedAssets() { return AssetBundle::ReleaseUnusedAssets(); }

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder)
{
    // Registering a path again replaces its earlier builder.
    Templates()[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) { return Templates().count(path) > 0; }

void Resources::UnregisterTemplate(const std::string& path) { Templates().erase(path); }

std::shared_ptr<TemplateBuilder> Resources::LoadTemplate(const std::string& path)
{
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Warning("Template '{}' is not registered", path);
        return nullptr;
    }
    // The caller gets a copy of the builder, which stays usable after the path is unregistered or
    // registered anew.
    return std::make_shared<TemplateBuilder>(it->second);
}

std::shared_ptr<TemplateRequest> Resources::LoadTemplateAsync(const std::string& path)
{
    auto request = std::make_shared<TemplateRequest>();
    AssetLoadQueue::Defer([request, path] {
        request->SetAsset(LoadTemplate(path));
        request->Complete();
    });
    return request;
}

Object* Resources::Instantiate(const std::string& path, Object* parent)
{
    auto it = Templates().find(path);
    if (it == Templates().end())
        throw std::runtime_error("template '" + path + "' is not registered");
    // The builder runs from its place in the map; std::map keeps that reference valid while the
    // builder registers other templates.
    return Instantiate(it->second, parent);
}

Object* Resources::Instantiate(const TemplateBuilder& builder, Object* parent)
{
    // The scope lasts until the return, so attaching to the parent happens inside it as well as
    // building.
    Engine::BuildScope scope;
    Object* root = builder();
    if (root && parent)
        root->SetParent(parent, false);
    return root;
}

} // namespace engine
