#pragma once

#include "platform/CrashReports.h"
#include "platform/JsonLinesLog.h"

#include <atomic>

namespace platform {

// Crash reports for the desktop game: each non-fatal report is a line of the analytics log.
class LocalCrashReports : public CrashReports {
public:
    explicit LocalCrashReports(std::shared_ptr<JsonLinesLog> log = nullptr);

    void SetReportUncaughtExceptionsAsFatal(bool fatal) override { m_Fatal = fatal; }
    void ReportNonFatal(const std::string& type, const std::string& message) override;

private:
    std::shared_ptr<JsonLinesLog> m_Log;
    std::atomic<bool> m_Fatal{false};
};

} // namespace platform
