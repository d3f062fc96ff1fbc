#pragma once

#include <functional>

namespace platform {

// Where a fake delivers an answer that a test asked for: on the test's own thread, or on a separate thread, as a
// vendor SDK's native thread would (the call returns once that thread has finished).
enum class AnswerThread { Caller, Other };

void RunOn(AnswerThread thread, const std::function<void()>& action);

} // namespace platform
