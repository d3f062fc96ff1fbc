#pragma once

#include "engine/core/ChildList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Engine;

// A node of the scene tree: a name, a tag, an active switch, a parent with ordered children, a transform and
// components. Roots belong to the engine (to the scene they were made in, or to the persistent set); children
// belong to their parent. Create objects with Object::Create and remove them with Object::Destroy.
class Object : public Trackable {
public:
    // A new active object under `parent`, or a root of the active scene. Requires a running Engine.
    static Object* Create(std::string name = "Object", Object* parent = nullptr);
    // The same, with a transform of type T from the start (a RectTransform for UI objects).
    template <typename T> static Object* CreateWith(std::string name, Object* parent = nullptr);
    ~Object() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Object* Parent() const { return m_Parent; }
    // Moves the object under `parent` (nothing: to the roots of its scene). With worldPositionStays the world
    // placement is kept, else the local placement.
    void SetParent(Object* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_Children.Size(); }
    Object* Child(size_t index) const { return m_Children.At(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name, or by a path of names separated by "/"; nothing when absent.
    Object* FindChild(std::string_view path) const;
    bool IsChildOf(const Object* ancestor) const;

    Transform* GetTransform() const { return m_Transform.get(); }
    // Replaces the transform with a subclass (for example a RectTransform), keeping the placement.
    template <typename T> T* UseTransform();

    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    // Depth first, self included; inactive objects are skipped unless asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then up the parents.
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Whether the object (or its root) survives scene changes.
    bool IsPersistent() const;
    int SceneId() const;
    bool IsDestroying() const { return m_Destroying || m_DestroyPending; }

    // Deferred to the end of the frame; destroying twice is harmless.
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    // At once. Not for an object whose own callbacks are running.
    static void DestroyImmediate(Object* object);
    static void DestroyImmediate(Component* component);
    // Keeps the object's root across scene changes.
    static void DontDestroyOnLoad(Object* object);

    // First active object with that name, in any loaded scene.
    static Object* Find(std::string_view name);
    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Component;
    friend class ChildList;

    using TransformMaker = std::unique_ptr<Transform> (*)(Object*);
    explicit Object(std::string name);
    static Object* Create(std::string name, Object* parent, TransformMaker makeTransform);
    Component* Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    static std::vector<Object*> AllRoots();
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string m_Name;
    std::string m_Tag = "Untagged";
    bool m_ActiveSelf = true;
    bool m_Destroying = false;
    bool m_DestroyPending = false;
    int m_SceneId = 0;
    Object* m_Parent = nullptr;
    size_t m_SiblingSlot = 0; // in the parent's children or the engine's roots
    std::unique_ptr<Transform> m_Transform;
    ChildList m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
};

} // namespace engine

// Component's definition is needed by the member templates below.
#include "engine/core/Component.h"

namespace engine {

template <typename T> Object* Object::CreateWith(std::string name, Object* parent)
{
    static_assert(std::is_base_of_v<Transform, T>);
    return Create(std::move(name), parent, [](Object* o) -> std::unique_ptr<Transform> { return std::make_unique<T>(o); });
}

template <typename T> T* Object::UseTransform()
{
    static_assert(std::is_base_of_v<Transform, T>);
    if (auto* existing = dynamic_cast<T*>(m_Transform.get()))
        return existing;
    auto next = std::make_unique<T>(this);
    T* raw = next.get();
    ReplaceTransform(std::move(next));
    return raw;
}

template <typename T, typename... Args> T* Object::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
}

template <typename T> T* Object::GetComponent() const
{
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroying)
            return t;
    return nullptr;
}

template <typename T> std::vector<T*> Object::GetComponents() const
{
    std::vector<T*> out;
    for (const auto& c : m_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroying)
            out.push_back(t);
    return out;
}

template <typename T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (!includeInactive && !ActiveInHierarchy())
        return;
    for (const auto& c : m_Components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroying) {
            out.push_back(t);
            if (firstOnly)
                return;
        }
    }
    for (const auto& child : m_Children.Items()) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <typename T> T* Object::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T> std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T> T* Object::GetComponentInParent() const
{
    for (const Object* o = this; o; o = o->m_Parent)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <typename T> T* Object::FindObjectOfType(bool includeInactive)
{
    for (Object* root : AllRoots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <typename T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> out;
    for (Object* root : AllRoots())
        root->CollectInChildren(out, includeInactive, false);
    return out;
}

} // namespace engine
