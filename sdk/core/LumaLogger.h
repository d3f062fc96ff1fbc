#pragma once

#include <string_view>

// The SDK's console lines. Every line carries the SDK's tag and is written only while the stored verbose switch
// is on; the switch is read from the stored preferences at each call, so a change takes effect at once and
// survives a restart. Safe to call from any thread.
class LumaLogger {
public:
    LumaLogger() = delete;

    static constexpr std::string_view SdkTag = "LMLog";
    // Stored integer: 1 on, anything else (or missing) off.
    static constexpr std::string_view KeyVerboseLoggingEnabled = "com.lumafen.sdk.verbose_logging_enabled";

    // "[LMLog] [tag] message " as an information line.
    static void Log(std::string_view tag, std::string_view message);
    // "[LMLog] message " as an information line.
    static void Log(std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);
    static void LogError(std::string_view message);

    // Stores the switch; nothing else.
    static void SetVerboseLogging(bool enabled);
    static bool IsVerboseLoggingEnabled();
};
