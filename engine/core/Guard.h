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
        try {
            std::forward<F>(f)();
            return true;
        } catch (...) {
            Report(what, nullptr, nullptr);
        }
        return false;
    }

    // The same, naming the component (its type and object) in the log line.
    template <typename F> static bool Call(std::string_view what, const Component* where, F&& f) noexcept
    {
        try {
            std::forward<F>(f)();
            return true;
        } catch (...) {
            Report(what, where, nullptr);
        }
        return false;
    }

    // The same, naming the object in the log line.
    template <typename F> static bool Call(std::string_view what, const Object* where, F&& f) noexcept
    {
        try {
            std::forward<F>(f)();
            return true;
        } catch (...) {
            Report(what, nullptr, where);
        }
        return false;
    }

    // Logs the exception in flight; only from inside a catch block.
    static void Report(std::string_view what, const Component* component, const Object* object) noexcept;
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
