#pragma once

#include <string>

namespace engine {

// Typed text and editing keys from the window (or a test). Queued with the pointer input and delivered in the
// input step of the next frame to the selected object (a focused InputField). Main thread only.
class TextInput {
public:
    // Text as the platform's text-input event gives it (UTF-8, one or more characters).
    static void Type(const std::string& utf8);
    static void Backspace();
    // Enter: ends the edit of a single-line field.
    static void Submit();
    // Escape: ends the edit.
    static void Cancel();
    // Whether the selected object takes typed text; the presenter starts the platform's text input while it does.
    static bool IsActive();
};

} // namespace engine
