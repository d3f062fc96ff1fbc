#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Runs the asynchronous asset loads (resources, bundles) asked for during one frame at the start of the next one,
// in the input phase, on the main thread, in the order they were asked for. Without a running engine a load runs
// at once.
class AssetLoadQueue : public EngineSubsystem {
public:
    static void Defer(std::function<void()> load);

    size_t PendingCount() const { return m_Pending.size(); }
    void OnPhase(FramePhase phase) override;

private:
    struct Pending {
        std::function<void()> load;
        uint64_t frame;
    };
    std::vector<Pending> m_Pending;
};

} // namespace engine
