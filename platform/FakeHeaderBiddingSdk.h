#pragma once

#include "platform/AnswerThread.h"
#include "platform/HeaderBiddingSdk.h"
#include "platform/PendingAnswers.h"

#include <mutex>
#include <optional>

namespace platform {

// The header-bidding SDK for tests: its start may be made to throw, every setting is recorded, and each pre-bid
// waits until the test answers it with a success or a failure, on the thread it picks.
class FakeHeaderBiddingSdk : public HeaderBiddingSdk {
public:
    void Initialize(const std::string& appId) override;
    bool IsInitialized() override;
    void EnableLogging(bool enabled) override;
    void SetRichMediaPolicy(const std::vector<std::string>& supportedVersions) override;
    void SetAdNetwork(const std::string& network) override;
    void RequestBid(const BidRequest& request, std::function<void(const BidResult&)> onResult) override;

    // The next Initialize throws a runtime error with this message (and leaves the SDK uninitialised).
    void SetInitializeFailure(std::optional<std::string> message);
    // Answers the oldest waiting pre-bid; false when none waits.
    bool Answer(const BidResult& result, AnswerThread thread = AnswerThread::Other);
    // Every pre-bid asked, answered or not, in order.
    std::vector<BidRequest> Requests() const;
    int WaitingCount() const { return m_Pending.Count(); }
    std::string AppId() const;
    bool LoggingEnabled() const;
    std::vector<std::string> RichMediaVersions() const;
    std::string AdNetwork() const;

private:
    struct Pending {
        BidRequest request;
        std::function<void(const BidResult&)> onResult;
    };

    mutable std::mutex m_Mutex;
    PendingAnswers<Pending> m_Pending;
    std::optional<std::string> m_InitializeFailure;
    std::vector<BidRequest> m_Requests;
    std::string m_AppId;
    bool m_Initialized = false;
    bool m_Logging = false;
    std::vector<std::string> m_Versions;
    std::string m_Network;
};

} // namespace platform
