/*
 * Checks the launch bookkeeping, the questions about time since the first open, posting to the
 * main thread, delayed calls, the wait for a network and some small helpers. Stored preferences
 * survive a restart, while the held context and the hooks do not, so later launches are played by
 * restarting at a chosen time. SessionStart counts the launch and takes the main thread's context,
 * after which posted work waits for a frame. Clock, time scale and network state are set by the
 * tests, so the waits are simulated.
 */
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaLogger.h"
#include "sdk/core/SdkHooks.h"
#include "sdk/core/StatusConst.h"
#include "sdk/core/StatusManager.h"
#include "tests/sdk/support/SdkProcess.h"

#include <climits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using engine::TimeSpan;
using Lumafen::StatusConst;
using Lumafen::StatusManager;

// The LL makes the whole product 64-bit. 25 hours is already 90,000 seconds before it is
// multiplied by the ticks in each second.
TimeSpan Minutes(int m) { return TimeSpan{m * 60LL * TimeSpan::TicksPerSecond}; }

class StatusManagerTest : public sdktest::SdkProcess {
protected:
    void SetUp() override
    {
        SdkProcess::SetUp();
        WireDayFlags();
    }

    // The rule engine's day flags, as the hooks would set them; reset with the process.
    void WireDayFlags()
    {
        // Cleared so that an empty flag means the hook was not called since wiring, which differs
        // from a call with false.
        m_Active.reset();
        m_ConActive.reset();
        Lumafen::SdkHooks::SetActiveEventStatus = [this](bool v) { m_Active = v; };
        Lumafen::SdkHooks::SetConActiveEventStatus = [this](bool v) { m_ConActive = v; };
    }

    // A new process at the given local time that runs the session start.
    void OpenAt(const DateTime& local)
    {
        // The clock is set inside the restart, and the hooks are wired again before SessionStart.
        // Wired later, they would miss the flags that the session start reports.
        Restart([&] { sdktest::SetLocalNow(local, StartOffsetHours); });
        WireDayFlags();
        StatusManager::SessionStart();
    }

    std::optional<bool> m_Active;
    std::optional<bool> m_ConActive;
};

TEST_F(StatusManagerTest, FirstLaunchRecordsTheInstallAndCountsTheFirstDay)
{
    const std::string version = engine::Application::Version();
    engine::Application::SetVersion("1.0.3");
    StatusManager::SessionStart();
    // The version is shared by the whole process, so it goes back as soon as the launch has
    // recorded it.
    engine::Application::SetVersion(version);
    EXPECT_TRUE(StatusManager::isFirstOpen);
    EXPECT_EQ(PlayerPrefs::GetInt(StatusConst::AppOpenCount), 1);
    EXPECT_EQ(StatusManager::FirstInstallVersion(), "1.0.3");
    // The first open is kept as a negative number: the instant with the local-time mark in its top bits.
    EXPECT_EQ(StatusManager::AppFirstOpen().front(), '-');
    EXPECT_EQ(StatusManager::FirstOpenTime(), engine::Clock::Now());
    EXPECT_EQ(StatusManager::ActiveDays(), 1);
    EXPECT_EQ(StatusManager::ConsecutiveActiveDays(), 1);
    EXPECT_EQ(m_Active, true);
    EXPECT_EQ(m_ConActive, true);
    EXPECT_EQ(StatusManager::Days(), 1);
    // Days counts the install day as 1, but the range counts days passed since then. On the
    // install day that is 0, which lies in 0 to 1 and not in 1 to 2, so the upper end is excluded.
    EXPECT_TRUE(StatusManager::InDayRange(0, 1));
    EXPECT_FALSE(StatusManager::InDayRange(1, 2));
}

TEST_F(StatusManagerTest, ASecondStartTheSameDayCountsTheOpenOnly)
{
    StatusManager::SessionStart();
    const std::string firstOpen = StatusManager::AppFirstOpen();
    // With verbose logging on, an empty capture means that no day lines were written, not that
    // they were held back.
    LumaLogger::SetVerboseLogging(true);
    engine::LogCapture capture;
    // Five hours later on the same local day: the open count goes up, while the active days and
    // the stored first open stay as they were.
    OpenAt(StartLocal() + Minutes(300));
    EXPECT_FALSE(StatusManager::isFirstOpen);
    EXPECT_EQ(PlayerPrefs::GetInt(StatusConst::AppOpenCount), 2);
    EXPECT_EQ(StatusManager::ActiveDays(), 1);
    EXPECT_EQ(StatusManager::AppFirstOpen(), firstOpen);
    EXPECT_FALSE(m_Active.has_value());
    EXPECT_FALSE(m_ConActive.has_value());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StatusManagerTest, ActiveAndConsecutiveDaysOverSeveralDays)
{
    struct DayCase {
        int day; // 1 is the install day
        int active;
        int consecutive;
        bool conFlag;
    };
    // Opens on days 1 and 2 follow each other and count 1, 2. Skipping day 3 ends the run and sets
    // the count to -1, where it stays: day 5 directly follows day 4 and still gives -1. The active
    // count rises by one for each day opened and ignores the gaps.
    const DayCase cases[] = {
        {1, 1, 1, true}, {2, 2, 2, true}, {4, 3, -1, false}, {5, 4, -1, false}, {9, 5, -1, false},
    };
    LumaLogger::SetVerboseLogging(true);
    // Day 1 is 10 March. Odd days open at 23:30 and even ones at 0:30, so only one hour passes
    // between the first two opens, yet the second counts as a new day.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        engine::LogCapture capture;
        // Late in the evening, so a day boundary is a calendar boundary, not 24 hours.
        OpenAt(DateTime(2026, 3, 9 + c.day, c.day % 2 ? 23 : 0, 30, 0));
        EXPECT_EQ(StatusManager::ActiveDays(), c.active);
        EXPECT_EQ(StatusManager::ConsecutiveActiveDays(), c.consecutive);
        EXPECT_EQ(m_Active, true);
        EXPECT_EQ(m_ConActive, c.conFlag);
        // Counts calendar days from the install and includes the days without a launch: the fifth
        // active day is day 9.
        EXPECT_EQ(StatusManager::Days(), c.day);
        EXPECT_EQ(capture.Texts(engine::LogLevel::Info),
                  (std::vector<std::string>{"[LMLog] 累计登录天数：" + std::to_string(c.active) + " ",
                                            "[LMLog] 连续登录天数：" + std::to_string(c.consecutive) + " "}));
    }
}

TEST_F(StatusManagerTest, AConsecutiveCountOfZeroStaysZero)
{
    // An install from before the consecutive count existed: a day sign but no count.
    PlayerPrefs::SetString(StatusConst::ActiveDaySign, "2026-03-01");
    PlayerPrefs::SetString(StatusConst::AppFirstOpenDeprecated, "x");
    // The old first-open key alone makes this an existing install, even though "x" is not a
    // readable time. The missing consecutive count reads as 0 and must not begin at 1 now.
    StatusManager::SessionStart();
    EXPECT_EQ(StatusManager::ConsecutiveActiveDays(), 0);
    EXPECT_FALSE(StatusManager::isFirstOpen);
}

TEST_F(StatusManagerTest, TimeQuestionsSinceTheFirstOpen)
{
    StatusManager::SessionStart();
    struct TimeCase {
        const char* name;
        TimeSpan later;
        int hours;
        bool inHours1;
        bool inDay1;
        bool hours1To2;
    };
    // Hours are cut down to whole ones: 59 minutes gives 0 and 61 gives 1. At exactly 60 minutes
    // InHours(1) has ended and InHoursRange(1, 2) has begun, so the boundary belongs to the later
    // range.
    const TimeCase cases[] = {
        {"59 minutes", Minutes(59), 0, true, true, false},
        {"61 minutes", Minutes(61), 1, false, true, true},
        {"exactly one hour", Minutes(60), 1, false, true, true},
        {"25 hours", Minutes(25 * 60), 25, false, false, false},
    };
    // Taken once, before the loop. Each row is set from this instant, so the waits do not add up
    // from row to row.
    const DateTime start = engine::Clock::UtcNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::Set(start + c.later, engine::Clock::LocalOffset());
        EXPECT_EQ(StatusManager::Hours(), c.hours);
        EXPECT_EQ(StatusManager::InHours(1), c.inHours1);
        EXPECT_EQ(StatusManager::InDay(1), c.inDay1);
        EXPECT_EQ(StatusManager::InHoursRange(1, 2), c.hours1To2);
    }
}

TEST_F(StatusManagerTest, AnUnknownFirstOpenFailsEveryQuestion)
{
    // Four ways to be unreadable: empty, no number, digits followed by letters, and a number too
    // large for 64 bits. "12abc" must not pass as 12.
    for (const char* stored : {"", "not a number", "12abc", "99999999999999999999999"}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetString(StatusConst::AppFirstOpen, stored);
        // The largest int puts an unknown first open beyond the upper limits asked about below, so
        // a range starting at 0 fails as well.
        EXPECT_EQ(StatusManager::Days(), INT_MAX);
        EXPECT_EQ(StatusManager::Hours(), INT_MAX);
        EXPECT_FALSE(StatusManager::InDay(1000));
        EXPECT_FALSE(StatusManager::InHours(1000));
        EXPECT_FALSE(StatusManager::InHoursRange(0, 1000));
        EXPECT_FALSE(StatusManager::InDayRange(0, 1000));
        // Falls back to the present, but Days does not follow from that: a first open of now would
        // give 1 and not INT_MAX.
        EXPECT_EQ(StatusManager::FirstOpenTime(), engine::Clock::Now());
    }
}

TEST_F(StatusManagerTest, ALegacyFirstOpenIsNoFirstOpenAndAnswersTheTimeQuestions)
{
    const DateTime twoDaysAgo(engine::Clock::UtcNow().Ticks() - 2 * TimeSpan::TicksPerDay, engine::DateTimeKind::Local);
    PlayerPrefs::SetString(StatusConst::AppFirstOpenDeprecated, std::to_string(twoDaysAgo.ToBinary()));
    PlayerPrefs::SetString(StatusConst::AppFirstInstallVersionDeprecated, "0.9");
    StatusManager::SessionStart();
    EXPECT_FALSE(StatusManager::isFirstOpen);
    // The old value is read where it is and not copied to the new key, so the old key has to stay
    // readable.
    EXPECT_FALSE(PlayerPrefs::HasKey(StatusConst::AppFirstOpen));
    EXPECT_EQ(StatusManager::FirstInstallVersion(), "0.9");
    // Two full days have passed. Days counts the install day as 1 and gives 3, Hours gives 48, and
    // the range below sees 2 days passed.
    EXPECT_EQ(StatusManager::Days(), 3);
    EXPECT_EQ(StatusManager::Hours(), 48);
    EXPECT_TRUE(StatusManager::InDayRange(2, 3));
}

TEST_F(StatusManagerTest, TheFirstOpenReadsBackInTheDevicesCurrentZone)
{
    // 23:30 local on the install day, UTC+2.
    OpenAt(DateTime(2026, 3, 10, 23, 30, 0));
    EXPECT_EQ(StatusManager::Days(), 1);
    // The device moves to UTC+4 at the same instant: locally it is already the next day.
    engine::Clock::SetLocalOffset(TimeSpan{4 * 3600LL * TimeSpan::TicksPerSecond});
    // 23:30 at UTC+2 is 21:30 UTC, which is 01:30 at UTC+4. The first open moves to the next date
    // together with the current time, so the install day is still day 1.
    EXPECT_EQ(StatusManager::FirstOpenTime().Hour(), 1);
    EXPECT_EQ(StatusManager::Days(), 1);
    EXPECT_EQ(StatusManager::Hours(), 0);
}

TEST_F(StatusManagerTest, PostingRunsInlineUntilTheContextIsHeldAndNeverInlineAfter)
{
    std::vector<std::string> order;
    StatusManager::ContinueWithOnMainThread([&] { order.push_back("before capture"); });
    EXPECT_EQ(order, (std::vector<std::string>{"before capture"}));
    // An empty function is accepted, and the order list below shows that it leaves nothing behind.
    StatusManager::ContinueWithOnMainThread(nullptr);

    StatusManager::SessionStart();
    ASSERT_TRUE(StatusManager::HasMainThreadContext());
    // Even a call from the main thread now waits for a frame, so code after a post cannot rely on
    // its effect.
    StatusManager::ContinueWithOnMainThread([&] { order.push_back("main thread"); });
    // Joined before the frame is stepped, so both posts are in the queue and their order is fixed:
    // main thread first, then the other.
    std::thread([&] {
        StatusManager::ContinueWithOnMainThread([&order] { order.push_back("other thread"); });
    }).join();
    EXPECT_EQ(order.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"before capture", "main thread", "other thread"}));
}

TEST_F(StatusManagerTest, TheContextIsTakenOnlyOnTheMainThread)
{
    // A call from another thread is ignored. Taking the context there would send later posts to
    // the wrong thread.
    std::thread([] { StatusManager::CaptureMainThreadContext(); }).join();
    EXPECT_FALSE(StatusManager::HasMainThreadContext());
    StatusManager::CaptureMainThreadContext();
    EXPECT_TRUE(StatusManager::HasMainThreadContext());
    Restart();
    EXPECT_FALSE(StatusManager::HasMainThreadContext());
}

TEST_F(StatusManagerTest, ADelayedCallWaitsGameTimeAndItsHandleArrivesWhenTheWaitStarts)
{
    StatusManager::SessionStart();
    int runs = 0;
    std::optional<Lumafen::DelayedCallHandle> handle;
    StatusManager::Invoke([&] { ++runs; }, 0.5f, [&](Lumafen::DelayedCallHandle h) { handle = h; });
    EXPECT_FALSE(handle.has_value()); // posted, not started inside the call
    StepFrames(1);
    ASSERT_TRUE(handle.has_value());
    EXPECT_TRUE(handle->IsRunning());
    EXPECT_NE(engine::Object::Find("DelayHostWrapperObject"), nullptr);

    // At time scale 0 no game time passes, so five seconds of frames bring the call no nearer.
    Engine().SetTimeScale(0);
    StepSeconds(5);
    EXPECT_EQ(runs, 0);
    Engine().SetTimeScale(1);
    // 0.44 seconds stays just under the delay of 0.5, and the further 0.1 goes past it. The single
    // frame stepped earlier is small enough not to matter.
    StepSeconds(0.44);
    EXPECT_EQ(runs, 0);
    StepSeconds(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(handle->IsRunning());
    StepSeconds(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(StatusManagerTest, ACancelledDelayedCallNeverRuns)
{
    StatusManager::SessionStart();
    int runs = 0;
    Lumafen::DelayedCallHandle handle;
    StatusManager::Invoke([&] { ++runs; }, 1.0f, [&](Lumafen::DelayedCallHandle h) { handle = h; });
    // The frame is needed for the handle to arrive. Until then the local one is still default-made
    // and refers to no call.
    StepFrames(1);
    StatusManager::CancelInvoke(handle);
    // A default handle that belongs to no call can be cancelled without effect.
    StatusManager::CancelInvoke({});
    StepSeconds(2);
    EXPECT_EQ(runs, 0);
}

TEST_F(StatusManagerTest, ADestroyedHostIsMadeAgainAndSurvivesSceneLoads)
{
    StatusManager::SessionStart();
    int runs = 0;
    StatusManager::Invoke([&] { ++runs; }, 0.1f);
    StepFrames(1);
    engine::Object* host = engine::Object::Find("DelayHostWrapperObject");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsPersistent());
    engine::Object::Destroy(host);
    StepFrames(1);
    EXPECT_EQ(engine::Object::Find("DelayHostWrapperObject"), nullptr);
    // Adds 10 where the first call adds 1, so the total shows which of them ran: 10 for this one
    // alone, 11 for both.
    StatusManager::Invoke([&] { runs += 10; }, 0.1f);
    StepSeconds(0.2);
    EXPECT_EQ(runs, 10); // the first call went with its host
    EXPECT_NE(engine::Object::Find("DelayHostWrapperObject"), nullptr);
}

TEST_F(StatusManagerTest, WaitingForTheNetwork)
{
    StatusManager::SessionStart();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    int runs = 0;
    // Checks one second apart, with at most three failures. After 2.5 seconds the limit is not
    // reached; after 3.5 it is, and the action runs without a network.
    StatusManager::OnNetwork([&] { ++runs; }, 1, 3);
    StepSeconds(2.5);
    EXPECT_EQ(runs, 0);
    StepSeconds(1); // the third failed check is behind us: run although still offline
    EXPECT_EQ(runs, 1);
    StepSeconds(5);
    EXPECT_EQ(runs, 1);

    // Without a limit it polls until the network is back, then runs within about a second.
    Restart();
    StatusManager::SessionStart();
    // A limit of -1 means no limit, so 30 seconds of failed checks leave the total at 1.
    StatusManager::OnNetwork([&] { runs += 10; }, 1, -1);
    StepSeconds(30);
    EXPECT_EQ(runs, 1);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    StepSeconds(1.05);
    EXPECT_EQ(runs, 11);

    // Reachable at the call: at once.
    StatusManager::OnNetwork([&] { runs += 100; }, 1, -1);
    // No frame was stepped since the call, so the action ran inside it. The total of 1 + 10 + 100
    // also shows that each of the three actions ran once.
    EXPECT_EQ(runs, 111);
}

TEST_F(StatusManagerTest, Md5IsUpperCaseHex)
{
    // The comparison is exact, so the upper case is part of the rule: a lower-case digest would
    // not match.
    EXPECT_EQ(StatusManager::Md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(StatusManager::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(StatusManager::Md5("The quick brown fox jumps over the lazy dog"), "9E107D9D372BB6826BD81D3542A419D6");
}

TEST_F(StatusManagerTest, FeedbackOpensAnEscapedMailLink)
{
    // Opened links are recorded for the whole process. Clearing them first makes the count of one
    // meaningful, and clearing them at the end leaves none for later tests.
    engine::Application::ClearOpenedUrls();
    StatusManager::SetFeedbackAddress("help@example.com");
    StatusManager::Feedback();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    const std::string url = engine::Application::OpenedUrls()[0];
    EXPECT_EQ(url.rfind("mailto:help@example.com?subject=%5BUSERFEED%5D%20Mahjong&body=%0A%0A----------------------%0A"
                        "Version:%20",
                        0),
              0u)
        << url;
    // The version number in front of this part is left out of both checks, so a new version does
    // not break the test.
    EXPECT_NE(url.find("%0ACountry:%20US%0ALanguage:%20English%0A"), std::string::npos) << url;
    // Spaces and line breaks must appear only in escaped form, as %20 and %0A, also in the parts
    // not compared above.
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('\n'), std::string::npos);
    engine::Application::ClearOpenedUrls();
}

TEST_F(StatusManagerTest, CountersReadTheStoredIntegers)
{
    EXPECT_EQ(StatusManager::Interstitials(), 0);
    // Three different values, so a counter that reads another one's key is noticed.
    PlayerPrefs::SetInt(StatusConst::Interstitials, 4);
    PlayerPrefs::SetInt(StatusConst::RewardedVideos, 5);
    PlayerPrefs::SetInt(StatusConst::Levels, 6);
    EXPECT_EQ(StatusManager::Interstitials(), 4);
    EXPECT_EQ(StatusManager::RewardedAds(), 5);
    EXPECT_EQ(StatusManager::Levels(), 6);
    EXPECT_EQ(StatusManager::CurrentTimeMillis(), engine::Clock::UtcNow().ToUnixMilliseconds());
    EXPECT_FALSE(StatusManager::GetIDFV().has_value());
}

} // namespace
