/*
 * Gives the time either from the system or from a stored UTC instant and offset, with g_Fixed
 * choosing between them under one mutex. Setting the offset or advancing a running clock first
 * freezes it at the current system time.
 */
#include "engine/app/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {

namespace {
std::mutex g_Mutex;
bool g_Fixed = false;
DateTime g_FixedUtc;
TimeSpan g_FixedOffset;

DateTime SystemUtc()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 nanoseconds, so one second gives 1,000,000,000 / 100 = 10,000,000 ticks.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

TimeSpan SystemOffset()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC: two hours ahead is 7200.
    return TimeSpan{static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond};
}
} // namespace

DateTime Clock::UtcNow()
{
    std::lock_guard lock(g_Mutex);
    return g_Fixed ? g_FixedUtc : SystemUtc();
}

TimeSpan Clock::LocalOffset()
{
    std::lock_guard lock(g_Mutex);
    return g_Fixed ? g_FixedOffset : SystemOffset();
}

DateTime Clock::Now()
{
    // Each call takes and releases the lock itself; holding it here would deadlock.
    return (UtcNow() + LocalOffset()).WithKind(DateTimeKind::Local);
}

void Clock::Set(DateTime utc, TimeSpan localOffset)
{
    std::lock_guard lock(g_Mutex);
    g_Fixed = true;
    g_FixedUtc = utc.WithKind(DateTimeKind::Utc);
    g_FixedOffset = localOffset;
}

void Clock::SetLocalOffset(TimeSpan localOffset)
{
    std::lock_guard lock(g_Mutex);
    if (!g_Fixed) {
        g_Fixed = true;
        g_FixedUtc = SystemUtc();
    }
    g_FixedOffset = localOffset;
}

void Clock::Advance(TimeSpan by)
{
    std::lock_guard lock(g_Mutex);
    if (!g_Fixed) {
        g_Fixed = true;
        g_FixedUtc = SystemUtc();
        // The offset is captured too, since from now on LocalOffset reads the stored one.
        g_FixedOffset = SystemOffset();
    }
    g_FixedUtc = g_FixedUtc + by;
}

void Clock::UseSystem()
{
    std::lock_guard lock(g_Mutex);
    g_Fixed = false;
}

bool Clock::IsFixed()
{
    std::lock_guard lock(g_Mutex);
    return g_Fixed;
}

} // namespace engine
