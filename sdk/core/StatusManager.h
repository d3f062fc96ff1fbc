#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lumafen {

// The handle of one running delayed call of StatusManager::Invoke.
using DelayedCallHandle = engine::RoutineHandle;

// The empty component that owns the SDK's waiting routines; its object, "DelayHostWrapperObject", persists across
// scene changes.
class DelayHostWrapper : public engine::Component {};

// The SDK's memory of the install and its time helper: first open and installing version, open and active-day
// counters, questions about the time since the first open, waiting for the network, and the delayed calls and
// main-thread posts of the whole SDK. Static; its state lives for the process. Main thread only, except
// ContinueWithOnMainThread, which any thread may call.
class StatusManager {
public:
    StatusManager() = delete;

    // This process recorded the first open (the game reads it right after the SDK start).
    static inline bool isFirstOpen = false;

    // Counts the open and the active day, records a first open; once per process.
    static void SessionStart();
    static bool IsFirstOpen() { return isFirstOpen; }
    static int ActiveDays();
    static int ConsecutiveActiveDays();
    static int Interstitials();
    static int RewardedAds();
    static int Levels();
    // The stored first-open text, the legacy key's when the current one is empty.
    static std::string AppFirstOpen();
    // The first open as local time; now when it is unknown.
    static engine::DateTime FirstOpenTime();
    static std::string FirstInstallVersion();

    // Calendar days since the first open, 1 on the install day; 2147483647 when the first open is unknown.
    static int Days();
    // Whole hours since the first open; 2147483647 when unknown.
    static int Hours();
    // Time-window questions about the time since the first open; all false when it is unknown.
    static bool InDay(double day);
    static bool InHours(double hours);
    static bool InHoursRange(double beginHours, double endHours);
    // beginDay <= calendar days since the install day (0 on that day) < endDay.
    static bool InDayRange(int beginDay, int endDay);

    // Posts the action to the main thread once the main-thread context is held (never inline then, also on the
    // main thread); before that, runs it at once on the calling thread. Any thread.
    static void ContinueWithOnMainThread(std::function<void()> action);
    // After `seconds` of game time (scaled by the time scale) calls `action` on the main thread. The handle is
    // handed to `started` when the wait begins, which is on a later dispatch once the context is held.
    static void Invoke(std::function<void()> action, float seconds,
                       std::function<void(DelayedCallHandle)> started = nullptr);
    // Stops a delayed call; an empty or finished handle does nothing.
    static void CancelInvoke(DelayedCallHandle handle);
    // Takes the main thread's context when none is held yet; the privacy flow's start and the session start call
    // it on the main thread.
    static void CaptureMainThreadContext();
    static bool HasMainThreadContext();

    // Runs `callback` once the network is reachable, checking every `timeSeconds`; with checkCount above 0 it runs
    // anyway once that many checks of the process have failed.
    static void OnNetwork(std::function<void()> callback, float timeSeconds, int checkCount);

    static bool IsEditor();
    // The country code of the device's locale.
    static std::string GetCountry();
    // The vendor identifier; none on this platform.
    static std::optional<std::string> GetIDFV() { return std::nullopt; }
    // UTC milliseconds since the Unix epoch, from the engine's clock.
    static int64_t CurrentTimeMillis();
    // The MD5 digest of the text's bytes as 32 upper-case hexadecimal digits.
    static std::string Md5(std::string_view input);
    // Opens a pre-filled feedback e-mail to the address of the SDK's settings.
    static void Feedback();
    // The feedback address; the SDK's settings set it.
    static void SetFeedbackAddress(std::string address);

    // Forgets everything this process held (a simulated restart in tests); stored preferences are kept.
    static void ResetProcessState();

private:
    static std::optional<engine::DateTime> FirstOpenInstant();
    static void UpdateActiveDays();
    static DelayHostWrapper* DelayHost();
};

} // namespace Lumafen
