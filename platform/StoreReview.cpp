/*
 * Names review error codes, holds the installed review service and implements the fake one. Each
 * fake step reads its configured result and raises its counter under the mutex, then posts the
 * answer to the main thread, so a callback does not run inside the call that asked for it.
 */
#include "platform/StoreReview.h"

#include "engine/core/MainThread.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<StoreReview, FakeStoreReview> g_Review;
} // namespace

std::string ReviewErrorName(ReviewErrorCode code)
{
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
    case ReviewErrorCode::NetworkError: return "NetworkError";
    case ReviewErrorCode::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enumerators, which is shown as its number: 7 gives "7".
    return std::to_string(static_cast<int>(code));
}

std::shared_ptr<StoreReview> StoreReview::Current() { return g_Review.Get(); }
void StoreReview::SetCurrent(std::shared_ptr<StoreReview> service) { g_Review.Set(std::move(service)); }

void FakeStoreReview::RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> answer)
{
    ReviewErrorCode code;
    int id;
    {
        // The code is copied now, so a later FailRequests does not alter an answer already posted.
        // The counter doubles as the id: the first request gets 1, and failed requests use up a
        // number too.
        std::lock_guard lock(m_Mutex);
        code = m_RequestError;
        id = ++m_Requests;
    }
    engine::MainThread::Post([answer = std::move(answer), code, id] {
        if (!answer)
            return;
        if (code == ReviewErrorCode::NoError)
            answer(code, ReviewInfo{id});
        else
            answer(code, std::nullopt);
    });
}

void FakeStoreReview::LaunchReviewFlow(const ReviewInfo& /*info*/, std::function<void(ReviewErrorCode)> answer)
{
    ReviewErrorCode code;
    {
        std::lock_guard lock(m_Mutex);
        code = m_LaunchError;
        // Counts the launch even when it is set to fail or has no callback.
        ++m_Launches;
    }
    engine::MainThread::Post([answer = std::move(answer), code] {
        if (answer)
            answer(code);
    });
}

void FakeStoreReview::FailRequests(ReviewErrorCode code)
{
    std::lock_guard lock(m_Mutex);
    m_RequestError = code;
}

void FakeStoreReview::FailLaunches(ReviewErrorCode code)
{
    std::lock_guard lock(m_Mutex);
    m_LaunchError = code;
}

int FakeStoreReview::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

int FakeStoreReview::Launches() const
{
    std::lock_guard lock(m_Mutex);
    return m_Launches;
}

} // namespace platform
