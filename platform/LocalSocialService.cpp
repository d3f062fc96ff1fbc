/*
 * Turns activations, app events and purchases into "social" records, appended to the log inside
 * the call. The start and the deferred link answer go through the main thread's queue instead, so
 * their callbacks run later.
 */
#include "platform/LocalSocialService.h"

#include "engine/core/MainThread.h"

namespace platform {

LocalSocialService::LocalSocialService(std::shared_ptr<JsonLinesLog> log, std::string appId)
    : m_Log(std::move(log)), m_AppId(std::move(appId))
{
}

JsonLinesLog& LocalSocialService::Log() const
{
    // A service made without a log writes to the shared one, looked up again on each call.
    return m_Log ? *m_Log : JsonLinesLog::Shared();
}

void LocalSocialService::Init(std::function<void()> onInitComplete, std::function<void(bool shown)>)
{
    engine::MainThread::Post([flag = m_Initialized, done = std::move(onInitComplete)] {
        *flag = true;
        // The flag is set first, so IsInitialized() is already true inside the callback.
        if (done)
            done();
    });
}

void LocalSocialService::ActivateApp()
{
    Log().Append("social", engine::Json{{"activate_app", m_AppId}});
}

void LocalSocialService::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                     const SocialParameters& parameters)
{
    engine::Json params = engine::Json::object();
    for (const auto& [key, value] : parameters)
        params[key] = value;
    engine::Json record{{"event", name}};
    // The key is left out when there is no value, which keeps "no value" distinct from a value of
    // 0.
    if (valueToSum)
        record["value_to_sum"] = *valueToSum;
    record["params"] = params;
    Log().Append("social", record);
}

void LocalSocialService::LogPurchase(double amount, const std::string& currency)
{
    Log().Append("social", engine::Json{{"purchase", amount}, {"currency", currency}});
}

void LocalSocialService::FetchDeferredAppLink(std::function<void(const AppLinkResult&)> answer)
{
    if (answer)
        engine::MainThread::Post([answer = std::move(answer)] { answer(AppLinkResult{}); });
}

} // namespace platform
