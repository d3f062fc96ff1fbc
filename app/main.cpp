// The game executable: a window by default, or a fixed number of frames without one.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/FilePrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/Presenter.h"
#include "game/core/GameSetup.h"
#include "game/core/NativeDialogHost.h"
#include "platform/LocalServices.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::string screenshot;
    bool acceptPrivacy = false;
};

void PrintUsage()
{
    std::puts("usage: mahjong [--headless] [--frames N] [--data-dir DIR] [--seed N] [--screenshot FILE]\n"
              "               [--accept-privacy] [--help]\n"
              "  --headless         run without a window\n"
              "  --frames N         stop after N frames\n"
              "  --data-dir DIR     keep the player's data in DIR instead of the user's data folder\n"
              "  --seed N           seed the random generator (deals, rewards) for a repeatable run\n"
              "  --screenshot FILE  after the last frame, save a picture of the screen as PNG\n"
              "  --accept-privacy   answer the privacy notice and the consent form with yes at once (scripted runs)");
}

std::optional<uint64_t> ParseNumber(std::string_view text)
{
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns the exit code to stop with, or nothing to go on.
std::optional<int> ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mahjong: %s needs a value\n", argv[i]);
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--accept-privacy") {
            options.acceptPrivacy = true;
        } else if (arg == "--frames" || arg == "--seed") {
            auto text = value();
            if (!text)
                return 2;
            auto number = ParseNumber(*text);
            if (!number) {
                std::fprintf(stderr, "mahjong: %s wants a whole number, got '%.*s'\n", argv[i - 1],
                             static_cast<int>(text->size()), text->data());
                return 2;
            }
            (arg == "--frames" ? options.frames : options.seed) = *number;
        } else if (arg == "--data-dir") {
            auto text = value();
            if (!text)
                return 2;
            options.dataDir = *text;
        } else if (arg == "--screenshot") {
            auto text = value();
            if (!text)
                return 2;
            options.screenshot = *text;
        } else {
            std::fprintf(stderr, "mahjong: unknown option '%s'\n", argv[i]);
            PrintUsage();
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (auto exit = ParseArguments(argc, argv, options))
        return *exit;

    if (!options.dataDir.empty())
        engine::Application::SetPersistentDataPath(options.dataDir);
    if (options.seed)
        engine::Random::Seed(*options.seed);

    engine::PlayerPrefs::SetStore(
        std::make_shared<engine::FilePrefsStore>(std::filesystem::path(engine::Application::PersistentDataPath()) / "prefs.json"));

    engine::Engine engine;
    engine::PrefsService::Install(engine);
    platform::InstallLocalServices();
    game::RegisterGame();
    // Without a window nobody could press the dialogs' buttons; the consent form is then answered by the stand-in.
    if (!options.headless || options.acceptPrivacy)
        game::NativeDialogHost::Install(options.acceptPrivacy);
    engine::SceneManager::LoadScene("Load");

    int exitCode = 0;
    if (options.headless) {
        engine::Screen::SetSize(540, 960);
        const uint64_t frames = options.frames.value_or(300);
        for (uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i)
            engine.Step(1.0f / 60.0f);
    } else if (engine::Engine::Get<engine::Presenter>().OpenWindow()) {
        engine.Run(options.frames.value_or(0));
    } else {
        std::fputs("mahjong: no window could be opened; --headless runs without one\n", stderr);
        exitCode = 1;
    }
    if (!options.screenshot.empty() && !engine::Presenter::SaveScreenshot(options.screenshot))
        exitCode = 1;
    // Ends like a quit from the window: the services, the stored preferences among them, are told.
    engine.Quit();
    return exitCode;
}
