#pragma once

// A simulated app process for the SDK tests: a headless engine stepped by hand, an in-memory store, a fixed local
// clock. Restart() ends the process and starts a new one: the engine and every SDK static go, while the stored
// preferences, the clock and each fake's own store stay, as they would on a device.
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sdktest {

// Clears every static of the SDK as a new process finds it. Stored preferences, the clock and the vendor fakes'
// stores are not touched.
void ResetSdkStatics();

// Sets the wall clock to the given local time, `offsetHours` ahead of UTC.
void SetLocalNow(const engine::DateTime& local, int offsetHours = 0);

class SdkProcess : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends this process and starts a fresh one; `beforeStart` runs between the two (to change the clock, say).
    void Restart(const std::function<void()>& beforeStart = nullptr);

    engine::Engine& Engine() { return *m_Engine; }
    // Frames of `dt` seconds of real time, until `seconds` have passed.
    void StepSeconds(double seconds, float dt = 0.02f);
    void StepFrames(int frames, float dt = 0.02f);

    // Where the first process starts: 2026-03-10 12:00 local, UTC+2.
    static engine::DateTime StartLocal() { return engine::DateTime(2026, 3, 10, 12, 0, 0); }
    static constexpr int StartOffsetHours = 2;

private:
    std::unique_ptr<engine::Engine> m_Engine;
};

} // namespace sdktest
