// The SDK logs on nearly every step; with verbose logging off a call must cost no more than the one stored
// preference read that finds the switch off. Compare BM_LogOff with BM_PreferenceRead.
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaLogger.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A store with as many keys as a played install holds, so the lookup is not trivially short.
void FillStore()
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    for (int i = 0; i < 400; ++i)
        engine::PlayerPrefs::SetInt("key_" + std::to_string(i), i);
}

void BM_PreferenceRead(benchmark::State& state)
{
    FillStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(LumaLogger::KeyVerboseLoggingEnabled, 0));
}
BENCHMARK(BM_PreferenceRead);

void BM_LogOff(benchmark::State& state)
{
    FillStore();
    LumaLogger::SetVerboseLogging(false);
    const std::string message = "Fetch completed successfully!";
    for (auto _ : state)
        LumaLogger::Log("RemoteConfig", message);
}
BENCHMARK(BM_LogOff);

// For scale: a line built and recorded.
void BM_LogOnCaptured(benchmark::State& state)
{
    FillStore();
    LumaLogger::SetVerboseLogging(true);
    const std::string message = "Fetch completed successfully!";
    int64_t lines = 0;
    auto capture = std::make_unique<engine::LogCapture>();
    for (auto _ : state) {
        LumaLogger::Log("RemoteConfig", message);
        if (++lines % 4096 == 0)
            capture->Clear();
    }
}
BENCHMARK(BM_LogOnCaptured);

} // namespace
