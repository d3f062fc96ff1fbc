#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Component;
class Object;

// Where the engine calls game code (lifecycle callbacks, tweens, routines, posted actions, delayed calls, pointer
// events, load completions): whatever the code throws is logged with what threw and where, and the engine goes on.
// Returns false when the call threw.
class Guard {
public:
    template <typename F> static bool Call(std::string_view what, F&& f) noexcept
    {
        return Run(what, nullptr, nullptr, f);
    }
    // The same, naming the component (its type and object) in the log line.
    template <typename F> static bool Call(std::string_view what, const Component* where, F&& f) noexcept
    {
        return Run(what, where, nullptr, f);
    }
    // The same, naming the object in the log line.
    template <typename F> static bool Call(std::string_view what, const Object* where, F&& f) noexcept
    {
        return Run(what, nullptr, where, f);
    }

    // Logs the exception in flight; only from inside a catch block.
    static void Report(std::string_view what, const Component* component, const Object* object) noexcept;

private:
    template <typename F>
    static bool Run(std::string_view what, const Component* component, const Object* object, F& f) noexcept
    {
        try {
            f();
            return true;
        } catch (...) {
            Report(what, component, object);
        }
        return false;
    }
};

// Runs an action when the scope ends, however it ends.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : m_F(std::move(f)) {}
    ~ScopeExit() { m_F(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_F;
};

} // namespace engine
