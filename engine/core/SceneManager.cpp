/*
 * Keeps scene builders in one table keyed by name and forwards load requests to the current
 * engine, so callers need no engine pointer. With no engine, both loads log an error and report
 * failure as false or null, while the active name reads as empty.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::function<void()>>& Builders()
{
    // Built on the first call, so a registration made during static initialization already finds a
    // ready map.
    static std::map<std::string, std::function<void()>> builders;
    return builders;
}
} // namespace

void SceneManager::Register(const std::string& name, std::function<void()> builder)
{
    // Registering a name again replaces its builder.
    Builders()[name] = std::move(builder);
}

bool SceneManager::Exists(const std::string& name) { return Builders().count(name) > 0; }

const std::function<void()>* SceneManager::Builder(const std::string& name)
{
    auto it = Builders().find(name);
    return it == Builders().end() ? nullptr : &it->second;
}

bool SceneManager::LoadScene(const std::string& name)
{
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("LoadScene('{}') without a running engine", name);
        return false;
    }
    return e->LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("LoadSceneAsync('{}') without a running engine", name);
        return nullptr;
    }
    return e->LoadSceneAsync(name);
}

std::string SceneManager::ActiveSceneName()
{
    Engine* e = Engine::Current();
    return e ? e->ActiveSceneName() : std::string();
}

} // namespace engine
