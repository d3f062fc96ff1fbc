/*
 * Begin turns the scroll view off and End turns it on again through the reference kept between
 * them; a view that is gone by then is skipped.
 */
#include "game/widgets/ScrollGlide.h"

#include "engine/core/Component.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void ScrollGlide::Begin(engine::ScrollRect* scroll)
{
    m_Scroll = scroll;
    m_Running = true;
    if (scroll)
        scroll->SetEnabled(false);
}

void ScrollGlide::End()
{
    m_Running = false;
    if (engine::ScrollRect* scroll = m_Scroll.Get())
        scroll->SetEnabled(true);
}

void ScrollGlide::Stop(engine::Component& owner, engine::RoutineHandle& routine)
{
    if (!m_Running)
        return;
    owner.StopRoutine(routine);
    End();
}

} // namespace game
