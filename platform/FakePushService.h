#pragma once

#include "platform/AnswerThread.h"
#include "platform/PendingAnswers.h"
#include "platform/PushService.h"

#include <mutex>

namespace platform {

// The push SDK for tests: keeps the handlers and the topic requests, and delivers tokens, messages and request
// answers only when the test says so, on the thread it picks.
class FakePushService : public PushService {
public:
    struct TopicRequest {
        std::string topic;
        bool subscribe = true;
    };

    void SetTokenHandler(std::function<void(const std::string& token)> handler) override;
    void SetMessageHandler(std::function<void(const PushMessage& message)> handler) override;
    void SubscribeTopic(const std::string& topic, std::function<void(bool success)> done) override;
    void UnsubscribeTopic(const std::string& topic, std::function<void(bool success)> done) override;

    bool HasTokenHandler() const;
    bool HasMessageHandler() const;
    // Hands a token or a message to the installed handler; false when none is installed.
    bool DeliverToken(const std::string& token, AnswerThread thread = AnswerThread::Caller);
    bool DeliverMessage(const PushMessage& message, AnswerThread thread = AnswerThread::Caller);
    // Answers the oldest waiting topic request; false when none waits.
    bool AnswerTopicRequest(bool success, AnswerThread thread = AnswerThread::Caller);
    std::vector<TopicRequest> PendingTopicRequests() const;
    // Forgets the handlers and waiting requests, as a new process of the app would find the SDK.
    void Restart();

private:
    struct Pending {
        TopicRequest request;
        std::function<void(bool)> done;
    };

    mutable std::mutex m_Mutex;
    std::function<void(const std::string&)> m_TokenHandler;
    std::function<void(const PushMessage&)> m_MessageHandler;
    PendingAnswers<Pending> m_Pending;
};

} // namespace platform
