#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/core/ISingleton.h"
#include "game/core/TypeName.h"

namespace game {

// Base of the game's scene-component managers (the time manager, the panel manager): one live component per
// process, on its own scene object that survives scene changes.
//
// Instance() makes, on first use, a new scene object named after T ("TimeManager") carrying a new T, and
// initialises it once. A T that is placed in a scene while another instance is live destroys its own object, so
// the first one wins; such a placed instance is initialised by its first Init() call, not by Instance(). The
// instance is held as a handle: once its component is destroyed it reads as nothing and
// the next Instance() makes a new one. Needs a running engine. Main thread only.
//
// Derived classes that override Awake must call ComponentSingleton<T>::Awake() first.
template <typename T> class ComponentSingleton : public engine::Component, public ISingleton {
public:
    static T* Instance()
    {
        if (!m_Instance) {
            engine::Object* object = engine::Object::Create(ShortTypeName(typeid(T)));
            T* made = object->template AddComponent<T>();
            // Inside a build scope Awake waits; the new component is the instance all the same.
            if (!m_Instance) {
                m_Instance = made;
                engine::Object::DontDestroyOnLoad(object);
            }
            m_Instance->Init();
        }
        return m_Instance.Get();
    }

    // Whether a live instance exists; never creates it.
    static bool CheckInstance() { return static_cast<bool>(m_Instance); }

    bool IsInited() const override { return m_IsInited; }

    void Init() override
    {
        if (m_IsInited)
            return;
        OnInit();
        m_IsInited = true;
    }

    void OnInit() override {}

    // Forgets the instance and destroys this component's scene object (at the end of the frame).
    void Destroy() override
    {
        if (m_Instance.Get() == this)
            m_Instance.Reset();
        engine::Object::Destroy(GetObject());
    }

protected:
    ComponentSingleton() = default;

    // The creation step: the first live copy becomes the instance and persists; a later copy removes its object.
    void Awake() override
    {
        T* self = static_cast<T*>(this);
        if (!m_Instance) {
            m_Instance = self;
            engine::Object::DontDestroyOnLoad(GetObject());
        } else if (m_Instance.Get() != self) {
            engine::Object::Destroy(GetObject());
        }
    }

private:
    inline static engine::Ref<T> m_Instance;
    bool m_IsInited = false;
};

} // namespace game
