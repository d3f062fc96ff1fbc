/*
 * Checks the exact text of the SDK's log lines and the stored switch that lets them through. Each
 * call to LumaLogger reads the switch from PlayerPrefs, so a change takes effect with the next
 * line and lasts across a restart. A LogCapture collects what the engine's log receives.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaLogger.h"
#include "tests/sdk/support/SdkProcess.h"

#include <functional>
#include <string>

namespace {

using engine::LogLevel;

class LumaLoggerTest : public sdktest::SdkProcess {};

struct LineCase {
    const char* name;
    // Kept as a function so that the line is written inside the loop, after that case's capture
    // has been opened.
    std::function<void()> call;
    LogLevel level;
    std::string line;
};

TEST_F(LumaLoggerTest, LinesCarryTheSdkTagTheCallersTagAndOneTrailingBlank)
{
    const LineCase cases[] = {
        {"tagged information", [] { LumaLogger::Log("RemoteConfig", "Fetching data..."); }, LogLevel::Info,
         "[LMLog] [RemoteConfig] Fetching data... "},
        {"untagged information", [] { LumaLogger::Log("Set defaults value finished."); }, LogLevel::Info,
         "[LMLog] Set defaults value finished. "},
        {"tagged error", [] { LumaLogger::LogError("Ads", "load failed"); }, LogLevel::Error,
         "[LMLog] [Ads] load failed "},
        {"untagged error", [] { LumaLogger::LogError("boom"); }, LogLevel::Error, "[LMLog] boom "},
        {"empty tag keeps its brackets", [] { LumaLogger::Log("", "x"); }, LogLevel::Info, "[LMLog] [] x "},
    };
    // The switch must be on first, or no line would be written.
    LumaLogger::SetVerboseLogging(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        c.call();
        const auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, c.level);
        EXPECT_EQ(lines[0].text, c.line);
    }
}

TEST_F(LumaLoggerTest, NothingIsWrittenUnlessTheStoredSwitchIsOne)
{
    struct SwitchCase {
        const char* name;
        std::function<void()> store;
        bool writes;
    };
    const SwitchCase cases[] = {
        {"missing key", [] { engine::PlayerPrefs::DeleteKey(LumaLogger::KeyVerboseLoggingEnabled); }, false},
        {"switched off", [] { LumaLogger::SetVerboseLogging(false); }, false},
        {"some other number", [] { engine::PlayerPrefs::SetInt(LumaLogger::KeyVerboseLoggingEnabled, 2); }, false},
        {"switched on", [] { LumaLogger::SetVerboseLogging(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        engine::LogCapture capture;
        LumaLogger::Log("T", "m");
        LumaLogger::LogError("m");
        // Two lines are one information and one error: the switch silences errors as well.
        EXPECT_EQ(capture.Lines().size(), c.writes ? 2u : 0u);
        EXPECT_EQ(LumaLogger::IsVerboseLoggingEnabled(), c.writes);
    }
}

TEST_F(LumaLoggerTest, TheSwitchIsReadAtEachCallAndSurvivesARestart)
{
    // One capture spans the whole test, restart included. "before" must be missing from the
    // result: a line written while the switch is off is dropped, not kept for later.
    engine::LogCapture capture;
    LumaLogger::Log("before");
    LumaLogger::SetVerboseLogging(true);
    LumaLogger::Log("after");
    // Nothing switches logging on again after this, so "restarted" appears only if the switch was
    // stored.
    Restart();
    LumaLogger::Log("restarted");
    // A switch changed behind the logger's back (another writer of the store) is seen at once.
    engine::PlayerPrefs::SetInt(LumaLogger::KeyVerboseLoggingEnabled, 0);
    LumaLogger::Log("off again");
    EXPECT_EQ(capture.Texts(LogLevel::Info),
              (std::vector<std::string>{"[LMLog] after ", "[LMLog] restarted "}));
}

} // namespace
