/*
 * Accepts any non-empty app id and answers each bid request with a failure from m_Queue, 200
 * milliseconds later.
 */
#include "platform/LocalHeaderBiddingSdk.h"

#include <chrono>
#include <stdexcept>

namespace platform {

void LocalHeaderBiddingSdk::Initialize(const std::string& appId)
{
    // Checked before the flag is set, so a rejected id leaves the state unchanged.
    if (appId.empty())
        throw std::invalid_argument("the header-bidding app id is empty");
    std::lock_guard lock(m_Mutex);
    m_Initialized = true;
}

bool LocalHeaderBiddingSdk::IsInitialized()
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

void LocalHeaderBiddingSdk::RequestBid(const BidRequest& request, std::function<void(const BidResult&)> onResult)
{
    // The request is copied, as the caller's object may be gone by the time the answer is due.
    m_Queue.After(std::chrono::milliseconds(200), [request, onResult = std::move(onResult)] {
        if (onResult)
            onResult({false, "", 204, "no bid for slot " + request.SlotId});
    });
}

} // namespace platform
