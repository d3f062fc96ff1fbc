#pragma once

#include "game/core/ISingleton.h"

#include <memory>
#include <vector>

namespace game {

// Base of the game's plain managers (the event bus, the player modules): one instance per process, made with
// T's parameterless constructor on first use and initialised once.
//
//     class EventManager : public Singleton<EventManager> { ... };
//     EventManager::Instance().TriggerEvent(...);
//
// Destroy() forgets the instance, so the next Instance() makes a new one. The forgotten object is not deleted
// then: a caller may still hold a reference across the call (a listener that destroys the bus while its raiser
// goes on to raise another message), so it is kept, still usable, until the process ends. Main thread only.
template <typename T> class Singleton : public ISingleton {
public:
    // The instance, created and initialised on first use.
    static T& Instance()
    {
        if (!m_Instance) {
            m_Instance = std::make_unique<T>();
            if (!m_Instance->IsInited())
                m_Instance->Init();
        }
        return *m_Instance;
    }

    // Whether the instance exists; never creates it.
    static bool CheckInstance() { return m_Instance != nullptr; }

    bool IsInited() const override { return m_IsInited; }

    void Init() override
    {
        if (m_IsInited)
            return;
        OnInit();
        m_IsInited = true;
    }

    void OnInit() override {}

    // Forgets the instance; this object stays alive for whoever still holds it.
    void Destroy() override
    {
        if (m_Instance.get() == this)
            m_Forgotten.push_back(std::move(m_Instance));
    }

protected:
    Singleton() = default;

private:
    inline static std::unique_ptr<T> m_Instance;
    // Destroyed instances, freed with the process: nothing can hold them any more by then.
    inline static std::vector<std::unique_ptr<T>> m_Forgotten;
    bool m_IsInited = false;
};

} // namespace game
