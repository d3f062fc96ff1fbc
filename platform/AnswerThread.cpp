/*
 * Runs an action on the calling thread or a temporary one, returning after it ends.
 */
#include "platform/AnswerThread.h"

#include <thread>

namespace platform {

void RunOn(AnswerThread thread, const std::function<void()>& action)
{
    if (!action)
        return;
    if (thread == AnswerThread::Caller) {
        action();
        return;
    }
    std::thread worker(action);
    worker.join();
}

} // namespace platform
