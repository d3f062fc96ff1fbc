// The level preview tool on the generated level set (build the assets first). The build's step must draw the 2,000
// pictures of the level grid in under 60 s in Release.
//
// BM_PreviewOneLevel draws one level as the capture routine does (layout, a frame for the replaced tiles, the
// capture with its cleared background, the PNG file), cycling through the Relax levels. BM_PreviewBuild is the
// whole headless run the build makes, forced to draw every picture.
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Presenter.h"
#include "game/data/DataManager.h"
#include "game/data/LevelConstant.h"
#include "game/tools/PreviewBuild.h"
#include "game/tools/PreviewScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path Scratch(const char* name)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (std::string("mahjong-bench-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

void BM_PreviewOneLevel(benchmark::State& state)
{
    const std::filesystem::path out = Scratch("preview");
    engine::Screen::SetSize(128, 128);
    engine::Engine engine;
    const game::PreviewScene scene = game::PreviewScene::Build(128, 0);
    scene.Tool->SetEnabled(false);
    int id = 0;
    for (auto _ : state) {
        const std::optional<game::GameLevel> level = game::DataManager::GetLevel(id, game::GameMode::Relax);
        if (!level) {
            state.SkipWithError("no generated level set: build the assets first");
            break;
        }
        scene.Tool->CreatePreview(*level);
        engine.Step(0.1f);
        const auto picture = scene.Tool->TakePicture();
        if (!picture || !engine::Presenter::SavePng(*picture, (out / ("preview_" + std::to_string(id + 1) + ".png")).string())) {
            state.SkipWithError("the picture could not be made");
            break;
        }
        id = (id + 1) % game::LevelConstant::RelaxLevelCount;
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_PreviewOneLevel)->Unit(benchmark::kMillisecond);

void BM_PreviewBuild(benchmark::State& state)
{
    const std::filesystem::path out = Scratch("preview-build");
    game::PreviewBuildOptions options;
    options.Levels = engine::Resources::Roots().front();
    options.Out = (out / "levelpreview").string();
    options.Start = 0;
    options.Force = true;
    for (auto _ : state) {
        const game::PreviewBuildResult result = game::RunPreviewBuild(options);
        if (!result.Ok || result.Written != game::LevelConstant::RelaxLevelCount) {
            state.SkipWithError("the run did not draw every level: build the assets first");
            break;
        }
    }
    state.counters["previews"] = game::LevelConstant::RelaxLevelCount;
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_PreviewBuild)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(false);

} // namespace
