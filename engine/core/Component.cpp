/*
 * Passes a component's requests to whichever engine is current at the moment of the call. A
 * changed enabled switch goes to RefreshState, while routines and named delayed calls go to the
 * scheduler with this component as their owner. With no engine running, starting a routine gives
 * an empty handle and queries answer false. A component that is being destroyed takes no new
 * routines or delayed calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const { return m_Object ? m_Object->GetTransform() : nullptr; }

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // The switch is stored even when no refresh follows; during destruction DestroyNow sends the
    // last OnDisable itself.
    if (Engine* e = Engine::Current(); e && m_Object && !m_Destroying)
        e->RefreshState(this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    Engine* e = Engine::Current();
    if (!e || !routine)
        return {};
    // Only the object's activity counts: a disabled component on an active object may still start
    // routines.
    if (m_Destroying || !m_Object || !m_Object->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '{}' is inactive", m_Object ? m_Object->Name() : "");
        return {};
    }
    return e->Scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle)
{
    if (Engine* e = Engine::Current(); e && handle.IsValid())
        e->Scheduler().Stop(handle.Id());
    handle.Reset();
}

void Component::StopAllRoutines()
{
    if (Engine* e = Engine::Current(); e && m_RoutineCount > 0)
        e->Scheduler().StopAll(this);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> action)
{
    if (Engine* e = Engine::Current(); e && action && !m_Destroying)
        e->Scheduler().Invoke(this, std::move(name), seconds, std::move(action));
}

void Component::CancelInvoke(std::string_view name)
{
    if (Engine* e = Engine::Current())
        e->Scheduler().CancelInvoke(this, name);
}

void Component::CancelInvoke()
{
    if (Engine* e = Engine::Current())
        e->Scheduler().CancelAllInvokes(this);
}

bool Component::IsInvoking(std::string_view name) const
{
    Engine* e = Engine::Current();
    return e && e->Scheduler().IsInvoking(this, name);
}

bool Component::IsInvoking() const
{
    Engine* e = Engine::Current();
    return e && e->Scheduler().IsInvoking(this);
}

} // namespace engine
