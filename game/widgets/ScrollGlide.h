#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
class ScrollRect;
} // namespace engine

namespace game {

// The bookkeeping of a list's glide: the scroll view is off while the glide runs, so a drag cannot fight it, and
// comes back on when the glide ends, is stopped, or its component is deactivated (which stops the routine
// without running its end).
class ScrollGlide {
public:
    // Call first thing in the glide's routine.
    void Begin(engine::ScrollRect* scroll);
    // Call last thing in the glide's routine.
    void End();
    // Stops a running glide's routine and gives the scroll view back; nothing when no glide runs.
    void Stop(engine::Component& owner, engine::RoutineHandle& routine);
    bool Running() const { return m_Running; }

private:
    engine::Ref<engine::ScrollRect> m_Scroll;
    bool m_Running = false;
};

} // namespace game
