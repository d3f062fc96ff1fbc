/*
 * Keeps the fatal switch and the reports under one mutex and returns copies, so a test can read
 * them while other threads report.
 */
#include "platform/FakeCrashReports.h"

namespace platform {

void FakeCrashReports::SetReportUncaughtExceptionsAsFatal(bool fatal)
{
    std::lock_guard lock(m_Mutex);
    m_Fatal = fatal;
}

void FakeCrashReports::ReportNonFatal(const std::string& type, const std::string& message)
{
    std::lock_guard lock(m_Mutex);
    m_Reports.push_back({type, message});
}

// Empty until the switch is set, and again after ClearRecords, which tells "never set" from false.
std::optional<bool> FakeCrashReports::UncaughtFatal() const
{
    std::lock_guard lock(m_Mutex);
    return m_Fatal;
}

std::vector<FakeCrashReports::Report> FakeCrashReports::Reports() const
{
    std::lock_guard lock(m_Mutex);
    return m_Reports;
}

void FakeCrashReports::ClearRecords()
{
    std::lock_guard lock(m_Mutex);
    m_Fatal.reset();
    m_Reports.clear();
}

} // namespace platform
