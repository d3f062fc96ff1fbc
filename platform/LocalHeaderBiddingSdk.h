#pragma once

#include "platform/HeaderBiddingSdk.h"
#include "platform/TimedQueue.h"

#include <mutex>

namespace platform {

// The header-bidding SDK for the desktop game: it starts, and every pre-bid answers with no bid after a moment, so
// the loads go on without one, as they would where no bidder takes part. Answers come on a thread of its own.
class LocalHeaderBiddingSdk : public HeaderBiddingSdk {
public:
    void Initialize(const std::string& appId) override;
    bool IsInitialized() override;
    void EnableLogging(bool) override {}
    void SetRichMediaPolicy(const std::vector<std::string>&) override {}
    void SetAdNetwork(const std::string&) override {}
    void RequestBid(const BidRequest& request, std::function<void(const BidResult&)> onResult) override;

private:
    std::mutex m_Mutex;
    bool m_Initialized = false;
    TimedQueue m_Queue;
};

} // namespace platform
