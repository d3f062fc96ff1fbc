#pragma once

#include "engine/core/SmallPool.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared liveness flag of a scene object or component. It outlives its owner, so handles can ask it.
struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can point at. Not copyable: identity matters.
class Trackable {
public:
    Trackable() : m_Life(std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>{})) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { m_Life->alive = false; }

    // Objects and components come from the small-block pool; the virtual destructor hands back the right size.
    static void* operator new(std::size_t size) { return SmallPool::AllocateScene(size); }
    static void operator delete(void* block, std::size_t size) noexcept { SmallPool::FreeScene(block, size); }

    const std::shared_ptr<LifeToken>& Life() const { return m_Life; }
    bool IsAlive() const { return m_Life->alive; }

protected:
    // Marks the target as gone while its memory still exists (destruction in progress).
    void MarkDead() { m_Life->alive = false; }

private:
    std::shared_ptr<LifeToken> m_Life;
};

// A handle to a scene object or component that reads as nothing once its target has been destroyed.
// Hold a Ref wherever a pointer could outlive its target.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target) {
            m_Ptr = target;
            m_Life = static_cast<const Trackable*>(target)->Life();
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return m_Life && m_Life->alive ? m_Ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    // The target, cast to a derived type; nothing when gone or of another type.
    template <typename U>
    U* As() const { return dynamic_cast<U*>(Get()); }

private:
    T* m_Ptr = nullptr;
    std::shared_ptr<LifeToken> m_Life;
};

} // namespace engine
