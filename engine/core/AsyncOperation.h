#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress of something that finishes over several frames: a scene load, a resource request. Main thread only.
// A routine can co_await a std::shared_ptr<AsyncOperation>.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }

    // A scene load holds at 0.9 until activation is allowed; other operations ignore it.
    bool AllowSceneActivation() const { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowSceneActivation = allow; }

    // Runs when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // For the producer.
    void SetProgress(float progress) { m_Progress = progress; }
    void Complete();

private:
    float m_Progress = 0;
    bool m_Done = false;
    bool m_AllowSceneActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> m_Completed;
};

} // namespace engine
