#pragma once

#include "game/core/ISingleton.h"

#include <memory>

namespace game {

// Base of the game's plain managers (the event bus, the player modules): one instance per process, made with
// T's parameterless constructor on first use and initialised once.
//
//     class EventManager : public Singleton<EventManager> { ... };
//     EventManager::Instance().TriggerEvent(...);
//
// The instance lives until Destroy(), which deletes it: references taken before Destroy must not be used after.
// Main thread only.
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

    // Forgets and deletes the instance. Call it last: the object is gone when it returns.
    void Destroy() override
    {
        if (m_Instance.get() == this)
            m_Instance.reset();
    }

protected:
    Singleton() = default;

private:
    inline static std::unique_ptr<T> m_Instance;
    bool m_IsInited = false;
};

} // namespace game
