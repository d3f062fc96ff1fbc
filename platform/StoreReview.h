#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// How a step of the store's in-app review flow ended.
enum class ReviewErrorCode { NoError = 0, StoreNotFound = 1, NetworkError = 2, InternalError = 3 };

// The member name of a code ("NetworkError"), as the game logs it.
std::string ReviewErrorName(ReviewErrorCode code);

// What the store hands back for one review: needed to launch the review dialog once.
struct ReviewInfo {
    int id = 0;
};

// The store's in-app review flow: first the review information is requested, then the review dialog is launched
// with it. Each answer arrives once, later, on the main thread.
class StoreReview {
public:
    virtual ~StoreReview() = default;

    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> answer) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> answer) = 0;

    // The installed implementation; a FakeStoreReview until one is set.
    static std::shared_ptr<StoreReview> Current();
    static void SetCurrent(std::shared_ptr<StoreReview> service);
};

// The desktop has no store: the flow answers on the next frame, with success unless told to fail, and shows
// nothing. Tests read how often each step was asked for.
class FakeStoreReview : public StoreReview {
public:
    void RequestReviewFlow(std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> answer) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> answer) override;

    // The code the next requests (or launches) answer with; NoError again to succeed.
    void FailRequests(ReviewErrorCode code);
    void FailLaunches(ReviewErrorCode code);
    int Requests() const;
    int Launches() const;

private:
    mutable std::mutex m_Mutex;
    ReviewErrorCode m_RequestError = ReviewErrorCode::NoError;
    ReviewErrorCode m_LaunchError = ReviewErrorCode::NoError;
    int m_Requests = 0;
    int m_Launches = 0;
};

} // namespace platform
