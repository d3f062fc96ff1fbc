#pragma once

#include "platform/CrashReports.h"

#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// The crash-reporting SDK for tests: records the fatal switch and every report.
class FakeCrashReports : public CrashReports {
public:
    struct Report {
        std::string type;
        std::string message;
    };

    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void ReportNonFatal(const std::string& type, const std::string& message) override;

    std::optional<bool> UncaughtFatal() const;
    std::vector<Report> Reports() const;
    void ClearRecords();

private:
    mutable std::mutex m_Mutex;
    std::optional<bool> m_Fatal;
    std::vector<Report> m_Reports;
};

} // namespace platform
