/*
 * Keeps the process-wide analytics and crash-report implementations, one slot for each, and the
 * static accessors of both interfaces forward to them. Current hands out a shared pointer, so a
 * caller that holds one keeps that implementation alive after SetCurrent installs another.
 */
#include "platform/AnalyticsService.h"

#include "platform/CrashReports.h"
#include "platform/FakeAnalyticsService.h"
#include "platform/FakeCrashReports.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<AnalyticsService, FakeAnalyticsService> g_Analytics;
ServiceSlot<CrashReports, FakeCrashReports> g_CrashReports;
} // namespace

std::string_view DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The
    // switch has no default, so compilers can warn when a new enumerator lacks a name.
    return "UnavailableOther";
}

std::shared_ptr<AnalyticsService> AnalyticsService::Current() { return g_Analytics.Get(); }
void AnalyticsService::SetCurrent(std::shared_ptr<AnalyticsService> service) { g_Analytics.Set(std::move(service)); }
std::shared_ptr<CrashReports> CrashReports::Current() { return g_CrashReports.Get(); }
void CrashReports::SetCurrent(std::shared_ptr<CrashReports> reports) { g_CrashReports.Set(std::move(reports)); }

} // namespace platform
