/*
 * Tracks the age and activity of an install, and provides the delayed and main-thread calls used
 * around it. SessionStart runs once per process: it counts the open, marks a first open, updates
 * the day counters and then captures the main-thread context. The age queries all derive from the
 * stored first-open mark through FirstOpenInstant. Delayed work passes from Invoke through
 * ContinueWithOnMainThread to a routine on a persistent host object, and OnNetwork builds its
 * polling on that.
 */
#include "sdk/core/StatusManager.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Md5.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusConst.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace Lumafen {

namespace {

using engine::PlayerPrefs;

// Returned by Days and Hours when there is no readable first-open mark, so such an install
// compares as very old rather than new.
constexpr int Unknown = INT_MAX;

bool g_Initialized = false;
// Set once on the main thread, read by any thread that posts.
std::atomic<bool> g_ContextHeld = false;
engine::Ref<DelayHostWrapper> g_DelayHost;
int g_CheckTimes = 0;

std::mutex g_SettingsMutex;
std::string g_FeedbackAddress;

// One local calendar date; distinct dates give distinct signs.
std::string DaySign(const engine::DateTime& localDate) { return localDate.ToDateString(); }

void SetDayFlag(const std::function<void(bool)>& hook, bool value)
{
    if (hook)
        hook(value);
}

int ReadInt(std::string_view key) { return PlayerPrefs::GetInt(key, 0); }

// The action is taken by value because the routine outlives its caller's stack frame while it
// waits.
engine::Routine WaitThenCall(float seconds, std::function<void()> action)
{
    co_await engine::WaitForSeconds{seconds};
    if (action)
        action();
}

// Percent-escapes what may not stand in a URI as it is (blanks, line breaks, non-ASCII bytes).
std::string EscapeUri(std::string_view text)
{
    // The percent sign is not in the list, so text that is already escaped gets escaped again: "a
    // b" becomes "a%20b", and "%20" becomes "%2520".
    static constexpr std::string_view Allowed = "-._~:/?#@!$&'()*+,;=";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || Allowed.find(static_cast<char>(c)) != std::string_view::npos;
        if (plain)
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

} // namespace

void StatusManager::SessionStart()
{
    // Repeated calls in one process must not count further opens.
    if (g_Initialized)
        return;
    g_Initialized = true;

    PlayerPrefs::SetInt(StatusConst::AppOpenCount, ReadInt(StatusConst::AppOpenCount) + 1);
    // Both keys are tested so that an install marked under the older key is not taken for a new
    // one.
    if (!PlayerPrefs::HasKey(StatusConst::AppFirstOpen) && !PlayerPrefs::HasKey(StatusConst::AppFirstOpenDeprecated)) {
        isFirstOpen = true;
        // The instant, marked as local time: it reads back in whatever zone the device is in then.
        const engine::DateTime mark(engine::Clock::UtcNow().Ticks(), engine::DateTimeKind::Local);
        PlayerPrefs::SetString(StatusConst::AppFirstOpen, std::to_string(mark.ToBinary()));
        PlayerPrefs::SetString(StatusConst::AppFirstInstallVersion, engine::Application::Version());
    }
    UpdateActiveDays();
    CaptureMainThreadContext();
}

// Counts a calendar day at most once, by comparing the stored sign with today's. The stored sign
// is read before it is overwritten because the streak test below still needs the old value.
void StatusManager::UpdateActiveDays()
{
    const engine::DateTime today = engine::Clock::Today();
    const std::string todaySign = DaySign(today);
    const std::string storedSign = PlayerPrefs::GetString(StatusConst::ActiveDaySign, "");
    const std::string yesterdaySign = DaySign(today.AddDays(-1));
    if (storedSign == todaySign)
        return;

    // Both flags drop before the counters change and rise again after their own counter has grown,
    // so a day that does not extend the streak leaves the consecutive flag false.
    SetDayFlag(SdkHooks::SetActiveEventStatus, false);
    SetDayFlag(SdkHooks::SetConActiveEventStatus, false);
    PlayerPrefs::SetString(StatusConst::ActiveDaySign, todaySign);
    PlayerPrefs::SetInt(StatusConst::ActiveDays, ReadInt(StatusConst::ActiveDays) + 1);
    SetDayFlag(SdkHooks::SetActiveEventStatus, true);

    const int consecutive = ReadInt(StatusConst::ConsecutiveActiveDays);
    // The streak runs from the first counted day and ends for good at the first gap. Opening on
    // days 1, 2, 4 and 5 stores 1, 2, -1 and -1, while the active-day count reaches 4. The
    // negative value marks the broken streak, and the consecutive >= 0 test keeps it from growing
    // again.
    if (storedSign.empty() || (consecutive >= 0 && storedSign == yesterdaySign)) {
        PlayerPrefs::SetInt(StatusConst::ConsecutiveActiveDays, consecutive + 1);
        SetDayFlag(SdkHooks::SetConActiveEventStatus, true);
    } else if (consecutive > 0) {
        PlayerPrefs::SetInt(StatusConst::ConsecutiveActiveDays, -1);
    }

    LumaLogger::Log(fmt::format("累计登录天数：{}", ActiveDays()));
    LumaLogger::Log(fmt::format("连续登录天数：{}", ConsecutiveActiveDays()));
}

int StatusManager::ActiveDays() { return ReadInt(StatusConst::ActiveDays); }
int StatusManager::ConsecutiveActiveDays() { return ReadInt(StatusConst::ConsecutiveActiveDays); }
int StatusManager::Interstitials() { return ReadInt(StatusConst::Interstitials); }
int StatusManager::RewardedAds() { return ReadInt(StatusConst::RewardedVideos); }
int StatusManager::Levels() { return ReadInt(StatusConst::Levels); }

std::string StatusManager::AppFirstOpen()
{
    std::string text = PlayerPrefs::GetString(StatusConst::AppFirstOpen, "");
    if (text.empty())
        text = PlayerPrefs::GetString(StatusConst::AppFirstOpenDeprecated, "");
    return text;
}

std::string StatusManager::FirstInstallVersion()
{
    std::string text = PlayerPrefs::GetString(StatusConst::AppFirstInstallVersion, "");
    if (text.empty())
        text = PlayerPrefs::GetString(StatusConst::AppFirstInstallVersionDeprecated, "");
    return text;
}

std::optional<engine::DateTime> StatusManager::FirstOpenInstant()
{
    const std::string text = AppFirstOpen();
    int64_t binary = 0;
    const char* end = text.data() + text.size();
    // The whole text must be a number: empty text, an out-of-range value or trailing characters
    // such as "12x" give no instant, which the callers treat as an unknown age.
    const auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    const engine::DateTime stored = engine::DateTime::FromBinary(binary);
    // A local mark holds the instant; any other kind is taken as the instant it names.
    return engine::DateTime(stored.Ticks(), engine::DateTimeKind::Utc);
}

engine::DateTime StatusManager::FirstOpenTime()
{
    const auto instant = FirstOpenInstant();
    if (!instant)
        return engine::Clock::Now();
    // Adds the device's current offset to the UTC instant, so the local first-open date follows
    // the zone the device is in now.
    return engine::DateTime(instant->Ticks() + engine::Clock::LocalOffset().ticks, engine::DateTimeKind::Local);
}

// Counts local calendar dates, starting at 1. A first open at 23:50 followed by a check at 00:10
// gives 2, while Hours still gives 0. The mark is checked first because FirstOpenTime falls back
// to the current time, which would read as day 1.
int StatusManager::Days()
{
    if (!FirstOpenInstant())
        return Unknown;
    return (engine::Clock::Today() - FirstOpenTime().Date()).Days() + 1;
}

int StatusManager::Hours()
{
    const auto instant = FirstOpenInstant();
    if (!instant)
        return Unknown;
    const float hours = static_cast<float>((engine::Clock::UtcNow() - *instant).TotalHours());
    // Floor rounds towards the past: with the clock set half an hour before the first open, the
    // result is -1, not 0.
    return static_cast<int>(std::floor(hours));
}

// Measures elapsed time in units of 24 hours, unlike InDayRange, which compares calendar dates.
bool StatusManager::InDay(double day)
{
    const auto instant = FirstOpenInstant();
    return instant && (engine::Clock::UtcNow() - *instant).TotalSeconds() < day * 86400.0;
}

bool StatusManager::InHours(double hours)
{
    const auto instant = FirstOpenInstant();
    return instant && (engine::Clock::UtcNow() - *instant).TotalSeconds() < hours * 3600.0;
}

bool StatusManager::InHoursRange(double beginHours, double endHours)
{
    const auto instant = FirstOpenInstant();
    if (!instant)
        return false;
    const double seconds = (engine::Clock::UtcNow() - *instant).TotalSeconds();
    // The start is included and the end excluded, so the ranges 0 to 24 and 24 to 48 share no
    // instant.
    return beginHours * 3600.0 <= seconds && seconds < endHours * 3600.0;
}

bool StatusManager::InDayRange(int beginDay, int endDay)
{
    if (!FirstOpenInstant())
        return false;
    // Zero-based, unlike Days: the date of the first open is 0, so the range 0 to 1 covers that
    // date alone.
    const int d = (engine::Clock::Today() - FirstOpenTime().Date()).Days();
    return beginDay <= d && d < endDay;
}

// Before the context is captured the action runs inline on the calling thread; afterwards every
// action goes through the post queue, including those from the main thread.
void StatusManager::ContinueWithOnMainThread(std::function<void()> action)
{
    if (!action)
        return;
    if (g_ContextHeld.load())
        engine::MainThread::Post(std::move(action));
    else
        action();
}

void StatusManager::CaptureMainThreadContext()
{
    if (g_ContextHeld.load())
        return;
    // Without a running engine there is no frame loop to run posted work; actions keep running inline.
    if (!engine::MainThread::IsMainThread())
        return;
    g_ContextHeld.store(true);
}

bool StatusManager::HasMainThreadContext() { return g_ContextHeld.load(); }

DelayHostWrapper* StatusManager::DelayHost()
{
    // A host that is being destroyed is replaced, since a routine started on it could not be
    // relied on to finish.
    if (DelayHostWrapper* host = g_DelayHost.Get(); host && !host->GetObject()->IsDestroying())
        return host;
    engine::Object* object = engine::Object::Create("DelayHostWrapperObject");
    g_DelayHost = object->AddComponent<DelayHostWrapper>();
    // Keeps the host across scene loads, so that waits in progress survive them.
    engine::Object::DontDestroyOnLoad(object);
    return g_DelayHost.Get();
}

// The handle is delivered through `started` because the routine may begin after this call has
// returned. If no engine is running, neither callback is called.
void StatusManager::Invoke(std::function<void()> action, float seconds, std::function<void(DelayedCallHandle)> started)
{
    ContinueWithOnMainThread([action = std::move(action), seconds, started = std::move(started)]() mutable {
        if (!engine::Engine::Current()) {
            engine::Log::Error("StatusManager.Invoke: no engine is running; the delayed call is dropped");
            return;
        }
        DelayedCallHandle handle = DelayHost()->StartRoutine(WaitThenCall(seconds, std::move(action)));
        if (started)
            started(handle);
    });
}

void StatusManager::CancelInvoke(DelayedCallHandle handle)
{
    if (!handle.IsValid())
        return;
    // Looks the host up directly instead of through DelayHost, so cancelling does not create one.
    if (DelayHostWrapper* host = g_DelayHost.Get())
        host->StopRoutine(handle);
}

void StatusManager::OnNetwork(std::function<void()> callback, float timeSeconds, int checkCount)
{
    // A checkCount of zero or less sets no limit. With 3 and no connection, three waits pass and
    // the fourth entry runs the callback anyway, so the callback does not prove that the network
    // is there.
    if (checkCount > 0 && g_CheckTimes >= checkCount) {
        if (callback)
            callback();
        return;
    }
    if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) {
        if (callback)
            callback();
        return;
    }
    ++g_CheckTimes;
    Invoke([callback = std::move(callback), timeSeconds, checkCount]() mutable {
        OnNetwork(std::move(callback), timeSeconds, checkCount);
    }, timeSeconds);
}

bool StatusManager::IsEditor() { return engine::Application::IsEditor(); }

std::string StatusManager::GetCountry() { return engine::Application::Country(); }

int64_t StatusManager::CurrentTimeMillis() { return engine::Clock::UtcNow().ToUnixMilliseconds(); }

std::string StatusManager::Md5(std::string_view input)
{
    const auto digest = engine::Md5::Digest(input.data(), input.size());
    return engine::Md5::Hex(digest.data(), digest.size(), true);
}

void StatusManager::SetFeedbackAddress(std::string address)
{
    std::lock_guard lock(g_SettingsMutex);
    g_FeedbackAddress = std::move(address);
}

void StatusManager::Feedback()
{
    const std::string subject = "[USERFEED] " + engine::Application::ProductName();
    std::string body = "\n\n----------------------\n";
    body += "Version: " + engine::Application::Version() + "\n";
    body += "Country: " + GetCountry() + "\n";
    body += "Language: " + engine::Application::SystemLanguage() + "\n";
    body += "Device: " + engine::Application::DeviceName() + "\n";
    body += "OS: " + engine::Application::OperatingSystem() + "\n";
    body += fmt::format("Screen: {} x {}\n", engine::Screen::Width(), engine::Screen::Height());
    std::string address;
    {
        // The address is copied under the lock, which is released before the URL is built and
        // opened.
        std::lock_guard lock(g_SettingsMutex);
        address = g_FeedbackAddress;
    }
    engine::Application::OpenURL(EscapeUri(fmt::format("mailto:{}?subject={}&body={}", address, subject, body)));
}

// Stored preferences stay, so a following SessionStart counts another open but not another active
// day on the same date.
void StatusManager::ResetProcessState()
{
    g_Initialized = false;
    isFirstOpen = false;
    g_ContextHeld.store(false);
    g_DelayHost = nullptr;
    g_CheckTimes = 0;
    SetFeedbackAddress({});
}

} // namespace Lumafen
