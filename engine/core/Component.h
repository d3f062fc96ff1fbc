#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Transform;

// Base of all behaviour attached to a scene object. Owned by its object.
//
// Lifecycle, in the order the engine calls it:
//   Awake        once, when the component is added to an object that is active in the hierarchy, or when its
//                object first becomes active (inside a template or scene build: after the whole build).
//   OnEnable     each time it becomes enabled and active in the hierarchy (right after Awake the first time).
//   Start        once, before its first Update, in the first frame that begins after it was enabled; a component
//                added during an update therefore starts on the next frame.
//   Update       every frame while enabled and active; components run in creation order.
//   LateUpdate   every frame after updates, routines and tweens.
//   OnDisable    when it stops being enabled and active (also before OnDestroy).
//   OnDestroy    once, when destroyed (only if it was awoken).
//   OnApplicationPause(bool)  when the application goes to the background (true) and comes back (false).
// Activation walks the hierarchy parent first; destruction destroys children first, last to first, then the
// object's own components, last to first. Deactivating an object stops the routines of its components; named
// delayed calls keep running until cancelled or their component is destroyed.
class Component : public Trackable {
public:
    ~Component() override;

    Object* GetObject() const { return m_Object; }
    Transform* GetTransform() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_EnabledState; }
    bool IsStarted() const { return m_Started; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Starts a routine owned by this component; its first step runs before this returns. Refused (with a warning
    // and an empty handle) when the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine and clears the handle; nothing for an empty handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Named delayed call: runs `action` after `seconds` of game time (at the earliest in the next frame).
    void Invoke(std::string name, float seconds, std::function<void()> action);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Object;
    friend class Engine;
    friend class RoutineScheduler;

    Object* m_Object = nullptr;
    uint64_t m_Order = 0;       // creation order, for the frame loop
    size_t m_Slot = 0;          // place in the engine's component list
    bool m_Enabled = true;      // the component's own switch
    bool m_Awoken = false;
    bool m_EnabledState = false; // OnEnable called without a matching OnDisable
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_DestroyPending = false;
    int m_RoutineCount = 0;
};

} // namespace engine

#include "engine/core/Object.h"

namespace engine {

template <typename T> T* Component::GetComponent() const { return m_Object->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_Object->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return m_Object->GetComponentInParent<T>(); }

} // namespace engine
