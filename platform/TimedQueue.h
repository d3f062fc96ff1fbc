#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// One worker thread that runs actions once their delay has passed, in due order; it plays a vendor SDK's own thread
// for the local stand-ins that answer after a while. The thread starts with the first action; destruction drops
// what has not run yet and joins it.
class TimedQueue {
public:
    TimedQueue() = default;
    ~TimedQueue();
    TimedQueue(const TimedQueue&) = delete;
    TimedQueue& operator=(const TimedQueue&) = delete;

    void After(std::chrono::milliseconds delay, std::function<void()> action);

private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        std::function<void()> action;
    };

    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::vector<Item> m_Items;
    uint64_t m_NextOrder = 0;
    bool m_Stopping = false;
    std::thread m_Thread;
};

} // namespace platform
