/*
 * Holds one token handler, one message handler and a queue of topic requests, and uses them when
 * the test asks. Deliveries copy the handler under the mutex and call the copy after releasing it,
 * so a handler may replace itself or call Restart without deadlock. Topic calls only queue;
 * AnswerTopicRequest completes them one at a time, oldest first.
 */
#include "platform/FakePushService.h"

namespace platform {

// Replaces the previous handler; an empty function counts as none, and HasTokenHandler then says
// false.
void FakePushService::SetTokenHandler(std::function<void(const std::string& token)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_TokenHandler = std::move(handler);
}

void FakePushService::SetMessageHandler(std::function<void(const PushMessage& message)> handler)
{
    std::lock_guard lock(m_Mutex);
    m_MessageHandler = std::move(handler);
}

void FakePushService::SubscribeTopic(const std::string& topic, std::function<void(bool success)> done)
{
    // Subscribes and unsubscribes share one queue, so subscribing to "a" and then unsubscribing
    // from it are answered in that order; the flag tells them apart.
    m_Pending.Push({{topic, true}, std::move(done)});
}

void FakePushService::UnsubscribeTopic(const std::string& topic, std::function<void(bool success)> done)
{
    m_Pending.Push({{topic, false}, std::move(done)});
}

bool FakePushService::HasTokenHandler() const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<bool>(m_TokenHandler);
}

bool FakePushService::HasMessageHandler() const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<bool>(m_MessageHandler);
}

bool FakePushService::DeliverToken(const std::string& token, AnswerThread thread)
{
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(m_Mutex);
        handler = m_TokenHandler;
    }
    // Nothing is kept for later: a token that finds no handler is dropped, and a handler set
    // afterwards doesn't receive it.
    if (!handler)
        return false;
    RunOn(thread, [&] { handler(token); });
    return true;
}

bool FakePushService::DeliverMessage(const PushMessage& message, AnswerThread thread)
{
    std::function<void(const PushMessage&)> handler;
    {
        std::lock_guard lock(m_Mutex);
        handler = m_MessageHandler;
    }
    if (!handler)
        return false;
    RunOn(thread, [&] { handler(message); });
    return true;
}

bool FakePushService::AnswerTopicRequest(bool success, AnswerThread thread)
{
    auto pending = m_Pending.TakeOldest();
    if (!pending)
        return false;
    RunOn(thread, [&] {
        if (pending->done)
            pending->done(success);
    });
    return true;
}

std::vector<FakePushService::TopicRequest> FakePushService::PendingTopicRequests() const
{
    return m_Pending.Map([](const Pending& p) { return p.request; });
}

void FakePushService::Restart()
{
    std::lock_guard lock(m_Mutex);
    m_TokenHandler = nullptr;
    m_MessageHandler = nullptr;
    m_Pending.Clear();
}

} // namespace platform
