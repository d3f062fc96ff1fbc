// Events sent before analytics is ready are kept in the stored preferences. An install whose analytics never starts
// keeps caching; the cost of one more event must stay flat however many came before (the cache is capped and kept
// in memory between writes), so the time per event below should not grow with the count.
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_CacheEventsBeforeStart(benchmark::State& state)
{
    engine::LogCapture quiet;
    const auto count = state.range(0);
    const Lumafen::ParamMap parameters{{"level", int32_t{12}}, {"mode", std::string("Relax")}, {"rate", 0.5}};
    for (auto _ : state) {
        state.PauseTiming();
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        Lumafen::AnalyticsManager::ResetProcessState();
        state.ResumeTiming();
        for (int64_t i = 0; i < count; ++i)
            Lumafen::AnalyticsManager::SendEvent("level_start", parameters);
    }
    state.SetItemsProcessed(state.iterations() * count);
    engine::PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_CacheEventsBeforeStart)->Arg(50)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
