#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"

#include <benchmark/benchmark.h>

namespace {

class Idle : public engine::Component {
protected:
    void Update() override {}
};

// One engine frame with 1,000 idle components and 500 running tweens (infinite yoyo moves on transforms).
void BM_FrameWithIdleComponentsAndTweens(benchmark::State& state)
{
    engine::Engine engine;
    for (int i = 0; i < 1000; ++i)
        engine::Object::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < 500; ++i) {
        engine::Transform* t = engine::Object::Create("tweened")->GetTransform();
        engine::DOLocalMove(t, {100.0f + i, 50, 0}, 0.5f + 0.001f * i).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.Step(1 / 60.0f); // components start, tweens begin
    for (auto _ : state)
        engine.Step(1 / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithIdleComponentsAndTweens);

} // namespace
