#pragma once

#include "engine/core/Engine.h"

namespace engine {

// The running engine's clocks, for code that has no engine at hand. All read 0 when no engine runs.
class Time {
public:
    static float DeltaTime() { return E() ? E()->DeltaTime() : 0.0f; }
    static float UnscaledDeltaTime() { return E() ? E()->UnscaledDeltaTime() : 0.0f; }
    // Game seconds since start-up.
    static double GameTime() { return E() ? E()->GameTime() : 0.0; }
    static double RealtimeSinceStartup() { return E() ? E()->RealtimeSinceStartup() : 0.0; }
    static float TimeScale() { return E() ? E()->TimeScale() : 1.0f; }
    static void SetTimeScale(float scale)
    {
        if (E())
            E()->SetTimeScale(scale);
    }
    static uint64_t FrameCount() { return E() ? E()->FrameCount() : 0; }
    static int TargetFrameRate() { return E() ? E()->TargetFrameRate() : 60; }
    static void SetTargetFrameRate(int fps)
    {
        if (E())
            E()->SetTargetFrameRate(fps);
    }

private:
    static Engine* E() { return Engine::Current(); }
};

} // namespace engine
