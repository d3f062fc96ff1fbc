#pragma once

#include <functional>

namespace engine {

// The queue of work for the main thread. Any thread may post; the frame loop runs what was posted at the start of
// the next frame, in posting order, never inside Post itself.
class MainThread {
public:
    static void Post(std::function<void()> action);
    // Whether the caller runs on the thread that created the running engine.
    static bool IsMainThread();
    // Runs everything posted so far (the frame loop calls this); returns how many actions ran.
    static int Drain();
    static void Clear();
};

} // namespace engine
