#pragma once

#include "engine/core/Engine.h"

namespace engine {

// Writes the stored preferences out for the application: at the end of every frame that changed something, when
// the application goes to the background, and on quit. The game executable installs it; so do the tests that
// check saving. An engine without it never saves on its own.
class PrefsService : public EngineSubsystem {
public:
    static PrefsService& Install(Engine& engine) { return engine.Subsystem<PrefsService>(); }

    void OnPhase(FramePhase phase) override;
    void OnApplicationPause(bool paused) override;
    void OnQuit() override;
};

} // namespace engine
