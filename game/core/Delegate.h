#pragma once

#include "engine/core/Ref.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace game {

template <typename Signature> class Delegate;

// A callable that knows who it is, so that it can be removed again from a listener list: the event bus and the
// time manager's repeating timers look callbacks up by equality.
//
// Identity:
//   Delegate(owner, &Type::Method)    equal to every delegate of the same method on the same object;
//   Delegate(&Function)               equal to every delegate of the same free function;
//   Delegate(owner, "key", callable)  equal to every delegate with the same owner and key;
//   Delegate(callable)                a new identity: only copies of this delegate are equal to it.
// An empty delegate is "nothing": it equals no delegate, not even another empty one.
//
// When the owner is a scene object or component, the delegate remembers its liveness and does nothing once the
// owner has been destroyed, so a listener that was never removed cannot reach freed memory.
template <typename... Args> class Delegate<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // `method` may be declared in a base of the owner's class.
    template <typename T, typename U>
        requires std::is_base_of_v<U, T>
    Delegate(T* owner, void (U::*method)(Args...))
        : m_Owner(owner), m_Kind(&typeid(method)), m_Key(Bytes(method))
    {
        if (!owner || !method)
            return;
        Watch(owner);
        m_Call = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
    }

    template <typename T, typename U>
        requires std::is_base_of_v<U, T>
    Delegate(const T* owner, void (U::*method)(Args...) const)
        : m_Owner(owner), m_Kind(&typeid(method)), m_Key(Bytes(method))
    {
        if (!owner || !method)
            return;
        Watch(owner);
        m_Call = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
    }

    Delegate(void (*function)(Args...))
        : m_Kind(&typeid(function)), m_Key(Bytes(function))
    {
        if (function)
            m_Call = function;
    }

    template <typename O, typename F>
        requires std::is_invocable_v<F&, Args...>
    Delegate(const O* owner, std::string_view key, F&& callable)
        : m_Owner(owner), m_Kind(&typeid(std::string_view)), m_Key(key), m_Call(std::forward<F>(callable))
    {
        Watch(owner);
    }

    template <typename F>
        requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::remove_cvref_t<F>, Delegate>
            && !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>
            && !std::is_same_v<std::decay_t<F>, void (*)(Args...)>)
    Delegate(F&& callable)
        : m_Kind(&typeid(Delegate)), m_Key(Bytes(NextAnonymousId())), m_Call(std::forward<F>(callable))
    {
    }

    explicit operator bool() const { return static_cast<bool>(m_Call); }

    // Calls the target; nothing for an empty delegate or a destroyed owner.
    void operator()(Args... args) const
    {
        if (!m_Call || (m_OwnerLife && !m_OwnerLife->alive))
            return;
        m_Call(std::forward<Args>(args)...);
    }

    // Whether the owner (when it is a scene object or component) is still alive.
    bool IsTargetAlive() const { return !m_OwnerLife || m_OwnerLife->alive; }
    const void* Owner() const { return m_Owner; }

    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.m_Call && b.m_Call && a.m_Owner == b.m_Owner && *a.m_Kind == *b.m_Kind && a.m_Key == b.m_Key;
    }

private:
    template <typename P> static std::string Bytes(const P& value)
    {
        static_assert(std::is_trivially_copyable_v<P>);
        std::string bytes(sizeof(P), '\0');
        std::memcpy(bytes.data(), &value, sizeof(P));
        return bytes;
    }

    static uint64_t NextAnonymousId()
    {
        static std::atomic<uint64_t> next{1};
        return next++;
    }

    template <typename T> void Watch(const T* owner)
    {
        if constexpr (std::is_base_of_v<engine::Trackable, T>) {
            if (owner)
                m_OwnerLife = static_cast<const engine::Trackable*>(owner)->Life();
        }
    }

    const void* m_Owner = nullptr;
    const std::type_info* m_Kind = &typeid(void);
    std::string m_Key;
    std::shared_ptr<engine::LifeToken> m_OwnerLife;
    Function m_Call;
};

} // namespace game
