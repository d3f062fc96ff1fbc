#pragma once

#include <memory>
#include <string>

namespace platform {

// The analytics vendor's crash-reporting SDK, as far as the SDK uses it: the fatal switch for uncaught exceptions
// and non-fatal reports of caught ones.
class CrashReports {
public:
    virtual ~CrashReports() = default;

    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    // `type` names the kind of error, `message` is its text.
    virtual void ReportNonFatal(const std::string& type, const std::string& message) = 0;

    // The installed implementation; a FakeCrashReports until one is set.
    static std::shared_ptr<CrashReports> Current();
    static void SetCurrent(std::shared_ptr<CrashReports> reports);
};

} // namespace platform
