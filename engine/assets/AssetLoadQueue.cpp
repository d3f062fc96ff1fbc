#include "engine/assets/AssetLoadQueue.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <exception>

namespace engine {

void AssetLoadQueue::Defer(std::function<void()> load)
{
    Engine* engine = Engine::Current();
    if (!engine) {
        load();
        return;
    }
    engine->Subsystem<AssetLoadQueue>().m_Pending.push_back({std::move(load), engine->FrameCount()});
}

void AssetLoadQueue::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Input || m_Pending.empty())
        return;
    const uint64_t frame = Engine::Current()->FrameCount();
    // A completion callback may ask for more; those wait for the following frame.
    auto pending = std::move(m_Pending);
    m_Pending.clear();
    for (auto& p : pending) {
        if (p.frame >= frame) {
            m_Pending.push_back(std::move(p));
            continue;
        }
        // One failing callback must not drop the loads queued behind it.
        Guard::Call("Load", p.load);
    }
}

} // namespace engine
