// previewgen: the level grid's preview pictures, drawn headless by the game's own level preview tool.
//
//   previewgen --levels DIR --out DIR [--start N] [--size PX] [--manifest FILE] [--force]
//
// Reads DIR/Levels/Relax/level_<n>.json for the levels from N (1000 by default, the tool's own start) to 1999 and
// writes preview_<n + 1>.png into the output folder, then a record of the run (by default previewgen_manifest.json
// beside the output folder). When the level files, the settings and the drawing are those of the recorded run and
// its pictures are all there, nothing is drawn again.
#include "game/tools/PreviewBuild.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

int Usage()
{
    std::fputs("usage: previewgen --levels DIR --out DIR [--start N] [--size PX] [--manifest FILE] [--force]\n", stderr);
    return 2;
}

std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    game::PreviewBuildOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--force") {
            options.Force = true;
        } else if (arg == "--levels" && hasValue) {
            options.Levels = argv[++i];
        } else if (arg == "--out" && hasValue) {
            options.Out = argv[++i];
        } else if (arg == "--manifest" && hasValue) {
            options.Manifest = argv[++i];
        } else if ((arg == "--start" || arg == "--size") && hasValue) {
            const std::optional<int> value = Number(argv[++i]);
            if (!value)
                return Usage();
            (arg == "--start" ? options.Start : options.Size) = *value;
        } else {
            return Usage();
        }
    }
    if (options.Levels.empty() || options.Out.empty())
        return Usage();

    const auto begin = std::chrono::steady_clock::now();
    const game::PreviewBuildResult result = game::RunPreviewBuild(options);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!result.Ok) {
        fmt::print(stderr, "previewgen: failed after {:.1f} s ({} written, {} not written)\n", seconds,
            result.Written, result.Failed.size());
        return 1;
    }
    fmt::print("previewgen: {} previews {} in {:.1f} s\n", result.Written, result.UpToDate ? "current" : "drawn",
        seconds);
    return 0;
}
