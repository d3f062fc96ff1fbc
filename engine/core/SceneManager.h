#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Scenes are registered in code: a builder that creates the scene's objects. Activating a scene destroys the
// objects of the previous scene except the persistent ones, then runs the builder inside a build scope.
class SceneManager {
public:
    // Registered scenes live for the process, across engines.
    static void Register(const std::string& name, std::function<void()> builder);
    static bool Exists(const std::string& name);
    // Activates at once outside a frame, at the end of the current frame inside one. False for an unknown scene.
    static bool LoadScene(const std::string& name);
    // Loads over a few frames; the progress holds at 0.9 until activation is allowed. Nothing for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string ActiveSceneName();

    static const std::function<void()>* Builder(const std::string& name);
};

} // namespace engine
