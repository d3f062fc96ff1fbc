/*
 * Answers push requests locally by posting each callback to the main thread instead of calling it
 * inside the request.
 */
#include "platform/LocalPushService.h"

#include "engine/core/MainThread.h"

namespace platform {

void LocalPushService::SetTokenHandler(std::function<void(const std::string& token)> handler)
{
    // An empty handler is skipped before posting, because calling an empty std::function throws.
    if (handler)
        engine::MainThread::Post([handler = std::move(handler)] { handler(kToken); });
}

// The handler is not kept, so it is never called.
void LocalPushService::SetMessageHandler(std::function<void(const PushMessage& message)>) {}

void LocalPushService::SubscribeTopic(const std::string&, std::function<void(bool success)> done)
{
    if (done)
        engine::MainThread::Post([done = std::move(done)] { done(true); });
}

void LocalPushService::UnsubscribeTopic(const std::string&, std::function<void(bool success)> done)
{
    if (done)
        engine::MainThread::Post([done = std::move(done)] { done(true); });
}

} // namespace platform
