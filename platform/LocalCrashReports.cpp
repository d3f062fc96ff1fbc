/*
 * Appends each non-fatal report to the given log, or to the shared one when none was given, under
 * the source "crash".
 */
#include "platform/LocalCrashReports.h"

namespace platform {

LocalCrashReports::LocalCrashReports(std::shared_ptr<JsonLinesLog> log) : m_Log(std::move(log)) {}

void LocalCrashReports::ReportNonFatal(const std::string& type, const std::string& message)
{
    JsonLinesLog& log = m_Log ? *m_Log : JsonLinesLog::Shared();
    log.Append("crash", engine::Json{{"non_fatal", type}, {"message", message}});
}

} // namespace platform
