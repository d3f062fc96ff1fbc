/*
 * Writes analytics calls to the JSON lines log under the source "analytics". User ids, properties
 * and events first check m_Collecting, an atomic flag that can be switched from any thread; what
 * arrives while it is off is dropped, not kept for later.
 */
#include "platform/LocalAnalyticsService.h"

#include "engine/core/MainThread.h"

namespace platform {

LocalAnalyticsService::LocalAnalyticsService(std::shared_ptr<JsonLinesLog> log, std::string appId)
    : m_Log(std::move(log)), m_AppId(std::move(appId))
{
}

JsonLinesLog& LocalAnalyticsService::Log() const
{
    return m_Log ? *m_Log : JsonLinesLog::Shared();
}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> answer)
{
    // Posted rather than called here, so the caller can finish its own set-up before the answer
    // arrives.
    if (answer)
        engine::MainThread::Post([answer = std::move(answer)] { answer(DependencyStatus::Available); });
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled)
{
    m_Collecting = enabled;
}

void LocalAnalyticsService::SetUserId(std::optional<std::string> userId)
{
    if (!m_Collecting)
        return;
    engine::Json record;
    // A missing id is written as null, so the log shows that the user id was cleared.
    record["user_id"] = userId ? engine::Json(*userId) : engine::Json(nullptr);
    Log().Append("analytics", record);
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value)
{
    if (!m_Collecting)
        return;
    Log().Append("analytics", engine::Json{{"user_property", name}, {"value", value}});
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters)
{
    if (!m_Collecting)
        return;
    // A name given twice keeps its first place and its last value, as a JSON object can hold it only once.
    engine::Json params = engine::Json::object();
    // The visitor takes whichever type the value holds, so a number stays a number in the JSON
    // instead of becoming text.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Log().Append("analytics", engine::Json{{"event", name}, {"params", params}});
}

} // namespace platform
