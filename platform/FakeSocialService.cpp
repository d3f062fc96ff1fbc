/*
 * Stands in for the social SDK by recording each call and holding the callbacks of Init and
 * FetchDeferredAppLink in two queues. AnswerInit and AnswerDeferredAppLink take the oldest entry
 * of their queue and run it on the chosen thread. m_Mutex guards the flag, counters, app id and
 * records; it is not held while a callback runs, so a callback may call back into the service.
 */
#include "platform/FakeSocialService.h"

namespace platform {

bool FakeSocialService::IsInitialized() const
{
    std::lock_guard lock(m_Mutex);
    return m_Initialized;
}

// Counts the call and queues the callback; IsInitialized stays as it was until AnswerInit. The
// second callback is ignored.
void FakeSocialService::Init(std::function<void()> onInitComplete, std::function<void(bool shown)>)
{
    {
        std::lock_guard lock(m_Mutex);
        ++m_InitCalls;
    }
    m_PendingInit.Push(std::move(onInitComplete));
}

std::string FakeSocialService::AppId() const
{
    std::lock_guard lock(m_Mutex);
    return m_AppId;
}

void FakeSocialService::ActivateApp()
{
    std::lock_guard lock(m_Mutex);
    ++m_Activations;
}

void FakeSocialService::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                    const SocialParameters& parameters)
{
    std::lock_guard lock(m_Mutex);
    m_Events.push_back({name, valueToSum, parameters});
}

void FakeSocialService::LogPurchase(double amount, const std::string& currency)
{
    std::lock_guard lock(m_Mutex);
    m_Purchases.push_back({amount, currency});
}

void FakeSocialService::FetchDeferredAppLink(std::function<void(const AppLinkResult&)> answer)
{
    m_PendingLinks.Push(std::move(answer));
}

bool FakeSocialService::AnswerInit(bool success, AnswerThread thread)
{
    auto done = m_PendingInit.TakeOldest();
    if (!done)
        return false;
    {
        std::lock_guard lock(m_Mutex);
        // Set before the callback runs, so the callback sees the new state. A success sticks: when
        // a later initialisation fails, true || false is still true.
        m_Initialized = m_Initialized || success;
    }
    RunOn(thread, [&] {
        // An empty callback is taken from the queue like any other, so the method still returns
        // true. A failed initialisation runs the callback too.
        if (*done)
            (*done)();
    });
    return true;
}

bool FakeSocialService::AnswerDeferredAppLink(const AppLinkResult& result, AnswerThread thread)
{
    auto answer = m_PendingLinks.TakeOldest();
    if (!answer)
        return false;
    RunOn(thread, [&] {
        if (*answer)
            (*answer)(result);
    });
    return true;
}

int FakeSocialService::InitCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_InitCalls;
}

int FakeSocialService::PendingAppLinkRequests() const
{
    return m_PendingLinks.Count();
}

int FakeSocialService::Activations() const
{
    std::lock_guard lock(m_Mutex);
    return m_Activations;
}

std::vector<FakeSocialService::AppEvent> FakeSocialService::AppEvents() const
{
    std::lock_guard lock(m_Mutex);
    return m_Events;
}

std::vector<FakeSocialService::Purchase> FakeSocialService::Purchases() const
{
    std::lock_guard lock(m_Mutex);
    return m_Purchases;
}

void FakeSocialService::SetAppId(std::string appId)
{
    std::lock_guard lock(m_Mutex);
    m_AppId = std::move(appId);
}

void FakeSocialService::Restart()
{
    std::lock_guard lock(m_Mutex);
    m_Initialized = false;
    m_PendingInit.Clear();
    m_PendingLinks.Clear();
}

} // namespace platform
