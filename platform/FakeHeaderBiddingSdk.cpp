/*
 * Keeps the settings and every requested pre-bid under one mutex, and the unanswered ones in a
 * queue as well. RequestBid adds to both, while Answer takes from the queue alone, so the record
 * outlives the answer. Result callbacks run without m_Mutex held, so one may request another bid
 * or read a setting.
 */
#include "platform/FakeHeaderBiddingSdk.h"

#include <stdexcept>

namespace platform {

void FakeHeaderBiddingSdk::Initialize(const std::string& appId)
{
    std::lock_guard lock(m_Mutex);
    m_AppId = appId;
    if (m_InitializeFailure) {
        // Copied out before the reset destroys the text. The reset makes the failure one-shot:
        // after one SetInitializeFailure the first Initialize throws before m_Initialized is set,
        // and the second succeeds. The app id is recorded either way.
        const std::string message = *m_InitializeFailure;
        m_InitializeFailure.reset();
        throw std::runtime_error(message);
    }
    m_Initialized = true;
}

bool FakeHeaderBiddingSdk::IsInitialized()
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

void FakeHeaderBiddingSdk::EnableLogging(bool enabled)
{
    std::lock_guard lock(m_Mutex);
    m_Logging = enabled;
}

void FakeHeaderBiddingSdk::SetRichMediaPolicy(const std::vector<std::string>& supportedVersions)
{
    std::lock_guard lock(m_Mutex);
    m_Versions = supportedVersions;
}

void FakeHeaderBiddingSdk::SetAdNetwork(const std::string& network)
{
    std::lock_guard lock(m_Mutex);
    m_Network = network;
}

void FakeHeaderBiddingSdk::RequestBid(const BidRequest& request, std::function<void(const BidResult&)> onResult)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Requests.push_back(request);
    }
    m_Pending.Push({request, std::move(onResult)});
}

void FakeHeaderBiddingSdk::SetInitializeFailure(std::optional<std::string> message)
{
    std::lock_guard lock(m_Mutex);
    m_InitializeFailure = std::move(message);
}

bool FakeHeaderBiddingSdk::Answer(const BidResult& result, AnswerThread thread)
{
    auto pending = m_Pending.TakeOldest();
    if (!pending)
        return false;
    // A request with an empty callback is used up all the same and counts as answered.
    if (pending->onResult)
        RunOn(thread, [&] { pending->onResult(result); });
    return true;
}

std::vector<BidRequest> FakeHeaderBiddingSdk::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

std::string FakeHeaderBiddingSdk::AppId() const
{
    std::lock_guard lock(m_Mutex);
    return m_AppId;
}

bool FakeHeaderBiddingSdk::LoggingEnabled() const
{
    std::lock_guard lock(m_Mutex);
    return m_Logging;
}

std::vector<std::string> FakeHeaderBiddingSdk::RichMediaVersions() const
{
    std::lock_guard lock(m_Mutex);
    return m_Versions;
}

std::string FakeHeaderBiddingSdk::AdNetwork() const
{
    std::lock_guard lock(m_Mutex);
    return m_Network;
}

} // namespace platform
