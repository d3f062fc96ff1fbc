#pragma once

#include <functional>
#include <string>

namespace game {

// A short message over the screen: the app shell's toast (GameManager::ShowMessage), a log line when there is no
// app shell. Main thread only.
struct Toast {
    // When set (tests), every toast goes here instead.
    static inline std::function<void(const std::string& message)> Show;
    static void Message(const std::string& message);
};

} // namespace game
