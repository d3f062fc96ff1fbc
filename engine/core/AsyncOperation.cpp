/*
 * Stores callbacks until Complete runs them in the order they were added.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Guard.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback)
{
    if (!callback)
        return;
    if (m_Done)
        callback(*this);
    else
        m_Completed.push_back(std::move(callback));
}

void AsyncOperation::Complete()
{
    if (m_Done)
        return;
    m_Progress = 1;
    m_Done = true;
    // Moved out before the calls; a callback added meanwhile sees m_Done set and runs at once.
    auto callbacks = std::move(m_Completed);
    m_Completed.clear();
    for (auto& callback : callbacks)
        Guard::Call("Load completion", [&] { callback(*this); });
}

} // namespace engine
