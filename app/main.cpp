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
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/board/Card.h"
#include "game/board/CardController.h"
#include "game/board/CardGroup.h"
#include "game/board/GameController.h"
#include "game/core/GameSetup.h"
#include "game/core/NativeDialog.h"
#include "game/core/NativeDialogHost.h"
#include "game/core/UIManager.h"
#include "game/core/UIPath.h"
#include "game/screens/PlayPanel.h"
#include "platform/LocalServices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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
    bool autoplay = false;
    std::string tour;
};

void PrintUsage()
{
    std::puts("usage: mahjong [--headless] [--frames N] [--data-dir DIR] [--seed N] [--screenshot FILE]\n"
              "               [--accept-privacy] [--autoplay] [--tour DIR] [--help]\n"
              "  --headless         run without a window\n"
              "  --frames N         stop after N frames\n"
              "  --data-dir DIR     keep the player's data in DIR instead of the user's data folder\n"
              "  --seed N           seed the random generator (deals, rewards) for a repeatable run\n"
              "  --screenshot FILE  after the last frame, save a picture of the screen as PNG\n"
              "  --accept-privacy   answer the privacy notice and the consent form with yes at once (scripted runs)\n"
              "  --autoplay         with --headless: tap pairs of free tiles until the first level is won, then stop\n"
              "                     (exit code 3 when the frames run out first)\n"
              "  --tour DIR         headless scripted tour from the privacy notice through home, a won level, its\n"
              "                     end screen and back home, saving DIR/NN-<step>.png at each screen (exit code 4\n"
              "                     when a screen never comes)");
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
        } else if (arg == "--autoplay") {
            options.autoplay = true;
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
        } else if (arg == "--tour") {
            auto text = value();
            if (!text)
                return 2;
            options.tour = *text;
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

// A tap as pointer input at the centre of a scene object (a tile's face, a button).
void TapAt(const engine::Object* object)
{
    const engine::Vector3 at = object->GetTransform()->Position();
    engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Press, {at.x, at.y});
    engine::EventSystem::Current()->QueuePointer(engine::EventSystem::PointerAction::Release, {at.x, at.y});
}

// A scripted player for headless runs: once the level's tiles have landed it works out an order of pairs that
// clears the board (a depth-first search over the free rule) and taps each pair as pointer input at the tiles'
// faces, one pair per second, until the level controller has booked a win.
class Autoplay {
public:
    // Called after every frame; true once the run may end.
    bool AfterFrame()
    {
        game::GameController* controller = game::GameController::Instance.Get();
        if (!controller || !controller->Board)
            return false;
        if (controller->CurState() == game::GameState::GameOver) {
            if (!m_Reported) {
                m_Reported = true;
                m_Won = controller->LevelID() > m_LevelId;
                std::printf("autoplay: level %d %s after %d taps\n", m_LevelId, m_Won ? "won" : "lost", m_Taps);
                std::fflush(stdout);
            }
            // A second to let the booking and the hand-off finish.
            return ++m_AfterEnd > 60;
        }
        m_LevelId = controller->LevelID();
        if (++m_Frame < kFirstTapFrame || m_Frame % kFramesPerPair != 0)
            return false;
        game::CardController* board = controller->Board.Get();
        if (board->IsBoardBusy() || controller->CurState() != game::GameState::Start || !board->cardGroup)
            return false;
        std::vector<game::Card*> tiles = LiveTiles(*board);
        if (m_Plan.empty() || !Valid(tiles))
            m_Plan = Solve(tiles, board->CurGameLevel ? board->CurGameLevel->groupCount : 1);
        if (m_Plan.empty())
            return false;
        const auto [a, b] = m_Plan.front();
        m_Plan.erase(m_Plan.begin());
        Tap(Find(tiles, a));
        Tap(Find(tiles, b));
        std::printf("autoplay: pair %d tapped\n", ++m_Pairs);
        std::fflush(stdout);
        return false;
    }

    bool Won() const { return m_Won; }

private:
    static constexpr int kFirstTapFrame = 120;
    static constexpr int kFramesPerPair = 60;
    static constexpr int kSearchBound = 200000;

    static std::vector<game::Card*> LiveTiles(const game::CardController& board)
    {
        std::vector<game::Card*> tiles;
        for (const engine::Ref<game::Card>& card : board.cardGroup->GetCardList())
            if (card)
                tiles.push_back(card.Get());
        return tiles;
    }

    static game::Card* Find(const std::vector<game::Card*>& tiles, const game::LayoutPosition& at)
    {
        for (game::Card* card : tiles)
            if (card->GetPosition() == at)
                return card;
        return nullptr;
    }

    bool Valid(const std::vector<game::Card*>& tiles) const
    {
        const auto& [a, b] = m_Plan.front();
        const game::Card* first = Find(tiles, a);
        const game::Card* second = Find(tiles, b);
        return first && second && first->Value == second->Value && tiles.size() == m_Plan.size() * 2;
    }

    void Tap(const game::Card* card)
    {
        if (!card || !card->TouchObj)
            return;
        TapAt(card->TouchObj.Get());
        ++m_Taps;
    }

    using Pair = std::pair<game::LayoutPosition, game::LayoutPosition>;

    // An order of pairs that empties the board, or the pairs free now when the search gives up.
    static std::vector<Pair> Solve(const std::vector<game::Card*>& tiles, int groupCount)
    {
        std::vector<std::optional<game::LayoutPosition>> board;
        std::vector<int> faces;
        for (const game::Card* card : tiles) {
            board.push_back(card->GetPosition());
            faces.push_back(card->Value);
        }
        std::vector<Pair> plan;
        int budget = kSearchBound;
        if (Search(board, faces, groupCount, plan, budget))
            return plan;
        plan.clear();
        const std::vector<std::pair<size_t, size_t>> free = FreePairs(board, faces, groupCount);
        if (!free.empty())
            plan.emplace_back(*board[free.front().first], *board[free.front().second]);
        return plan;
    }

    static std::vector<std::pair<size_t, size_t>> FreePairs(
        const std::vector<std::optional<game::LayoutPosition>>& board, const std::vector<int>& faces, int groupCount)
    {
        std::vector<size_t> free;
        for (size_t i = 0; i < board.size(); ++i)
            if (board[i] && !game::CardController::CheckCovered(board, *board[i], groupCount))
                free.push_back(i);
        std::vector<std::pair<size_t, size_t>> pairs;
        for (size_t i = 0; i < free.size(); ++i)
            for (size_t j = i + 1; j < free.size(); ++j)
                if (faces[free[i]] == faces[free[j]])
                    pairs.emplace_back(free[i], free[j]);
        return pairs;
    }

    static bool Search(std::vector<std::optional<game::LayoutPosition>>& board, const std::vector<int>& faces,
                       int groupCount, std::vector<Pair>& plan, int& budget)
    {
        if (plan.size() * 2 == board.size())
            return true;
        if (--budget < 0)
            return false;
        for (const auto& [i, j] : FreePairs(board, faces, groupCount)) {
            const game::LayoutPosition a = *board[i], b = *board[j];
            board[i].reset();
            board[j].reset();
            plan.emplace_back(a, b);
            if (Search(board, faces, groupCount, plan, budget))
                return true;
            plan.pop_back();
            board[i] = a;
            board[j] = b;
        }
        return false;
    }

    std::vector<Pair> m_Plan;
    int m_Frame = 0;
    int m_Taps = 0;
    int m_Pairs = 0;
    int m_LevelId = -1;
    int m_AfterEnd = 0;
    bool m_Reported = false;
    bool m_Won = false;
};

// A scripted headless walk through the game's screens from a first launch: the privacy notice, the first level
// won by the scripted player, its success screen, the next level, the home screen, back to the level and home
// again. Each step waits a bounded number of frames for its screen, lets it settle and saves DIR/NN-<step>.png,
// then taps (pointer input at a button's centre) what leads to the next one. A screen that never comes ends the
// tour with a log line and exit code 4.
class Tour {
public:
    explicit Tour(std::filesystem::path dir) : m_Dir(std::move(dir))
    {
        // A first launch plays the tutorial board with the header hidden, so the home button is first reached on
        // the level after it.
        m_Steps = {
            {"notice", [] { return Dialog() != nullptr; },
             [] { TapButton(Dialog() ? Dialog()->PositiveBtn.Get() : nullptr); }},
            {"game", [] { return BoardReady() && !Dialog(); }, [] {}},
            // The scripted player wins the level first; the empty board is no screen of its own.
            {"success", [this] { return Won() && SuccessShown(); }, [] { TapButton(NextButton()); }},
            {"next", [] { return !SuccessUp() && BoardReady() && Controller()->LevelID() > 0; },
             [] { TapButton(HomeButton()); }},
            {"home", [] { return Home() != nullptr; }, [] { TapButton(Home() ? Home()->m_BackBtn.Get() : nullptr); }},
            {"level", [] { return !Home() && BoardReady(); }, [] { TapButton(HomeButton()); }},
            {"home-again", [] { return Home() != nullptr; }, [] {}},
        };
    }

    // Called after every frame; the exit code once the tour has ended.
    std::optional<int> AfterFrame()
    {
        if (m_Failed)
            return m_Failed;
        // The consent form may follow the notice; it is answered like the notice.
        if (m_Index > 0 && Dialog())
            TapDialogOnce();
        const Step& step = m_Steps[m_Index];
        if (!m_Settling) {
            if (!step.ready()) {
                if (++m_Waited > kStepFrames)
                    return Fail("the screen never came");
                // A screen may take taps only once its animation is over: the tap that leads here is given again,
                // as a player would.
                if (m_Index > 0 && m_Waited % kRetapFrames == 0)
                    m_Steps[m_Index - 1].then();
                return std::nullopt;
            }
            m_Settling = kSettleFrames;
        }
        if (--m_Settling > 0)
            return std::nullopt;
        char name[64];
        std::snprintf(name, sizeof name, "%02zu-%s.png", m_Index + 1, step.name);
        const std::string path = (m_Dir / name).string();
        if (!engine::Presenter::SaveScreenshot(path))
            return Fail("the picture could not be saved");
        std::printf("tour: %s\n", path.c_str());
        std::fflush(stdout);
        step.then();
        m_Waited = 0;
        if (++m_Index == m_Steps.size())
            return 0;
        return std::nullopt;
    }

private:
    // 20 s at 60 frames a second: long enough for the slowest step, the first level played out by the scripted
    // player (a pair a second) before its success screen.
    static constexpr int kStepFrames = 1200;
    static constexpr int kSettleFrames = 40;
    static constexpr int kRetapFrames = 60;

    struct Step {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> then;
    };

    static game::GameController* Controller() { return game::GameController::Instance.Get(); }

    static const engine::Button* HomeButton()
    {
        return Controller() ? Controller()->HomeBtn.Get() : nullptr;
    }

    static game::NativeDialog* Dialog() { return engine::Object::FindObjectOfType<game::NativeDialog>(); }

    static game::PlayPanel* Home()
    {
        game::UIManager* manager = game::UIManager::Instance();
        return manager ? dynamic_cast<game::PlayPanel*>(manager->GetUI(game::UIPath::PlayPanel)) : nullptr;
    }

    static bool BoardReady()
    {
        game::GameController* controller = Controller();
        return controller && controller->Board && controller->Board->cardGroup && !controller->Board->IsBoardBusy() &&
               controller->CurState() == game::GameState::Start;
    }

    // The scripted player of --autoplay plays the level; a lost level ends the tour.
    bool Won()
    {
        m_Autoplay.AfterFrame();
        game::GameController* controller = Controller();
        if (!controller || controller->CurState() != game::GameState::GameOver)
            return false;
        if (!m_Autoplay.Won()) {
            Fail("the level was lost");
            return false;
        }
        return true;
    }

    bool SuccessShown()
    {
        game::GameController* controller = Controller();
        if (!controller)
            return false;
        if (!controller->NewCompletePanel) {
            Fail("this build has no success screen");
            return false;
        }
        return SuccessUp();
    }

    static bool SuccessUp()
    {
        const game::GameController* controller = Controller();
        return controller && controller->NewCompletePanel && controller->NewCompletePanel->IsShown();
    }

    // The success screen's Next button: an active button named or labelled "Next".
    static engine::Button* NextButton()
    {
        auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        for (engine::Button* button : engine::Object::FindObjectsOfType<engine::Button>()) {
            const engine::Text* label = button->GetObject()->GetComponentInChildren<engine::Text>();
            if (lower(button->GetObject()->Name()).find("next") != std::string::npos ||
                (label && lower(label->GetText()) == "next"))
                return button;
        }
        engine::Log::Warning("tour: no Next button on the success screen");
        return nullptr;
    }

    static void TapButton(const engine::Button* button)
    {
        if (button)
            TapAt(button->GetObject());
    }

    void TapDialogOnce()
    {
        game::NativeDialog* dialog = Dialog();
        if (dialog == m_Answered)
            return;
        m_Answered = dialog;
        TapButton(dialog->PositiveBtn.Get());
    }

    std::optional<int> Fail(const char* why)
    {
        std::fprintf(stderr, "tour: step %02zu-%s: %s\n", m_Index + 1, m_Steps[m_Index].name, why);
        m_Failed = 4;
        return m_Failed;
    }

    std::filesystem::path m_Dir;
    std::vector<Step> m_Steps;
    size_t m_Index = 0;
    int m_Waited = 0;
    int m_Settling = 0;
    std::optional<int> m_Failed;
    Autoplay m_Autoplay;
    const game::NativeDialog* m_Answered = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (auto exit = ParseArguments(argc, argv, options))
        return *exit;

    if (!options.tour.empty()) {
        // The tour draws the notice so that its picture shows it, and taps it.
        options.headless = true;
        options.acceptPrivacy = false;
        std::error_code error;
        std::filesystem::create_directories(options.tour, error);
        if (error) {
            std::fprintf(stderr, "mahjong: cannot make the tour folder %s: %s\n", options.tour.c_str(),
                         error.message().c_str());
            return 2;
        }
    }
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
    if (!options.headless || options.acceptPrivacy || !options.tour.empty())
        game::NativeDialogHost::Install(options.acceptPrivacy);
    engine::SceneManager::LoadScene("Load");

    int exitCode = 0;
    if (options.headless) {
        engine::Screen::SetSize(540, 960);
        const uint64_t frames = options.frames.value_or(!options.tour.empty() ? 20000 : options.autoplay ? 3600 : 300);
        std::optional<Autoplay> autoplay;
        if (options.autoplay)
            autoplay.emplace();
        std::optional<Tour> tour;
        if (!options.tour.empty())
            tour.emplace(options.tour);
        std::optional<int> tourEnd;
        for (uint64_t i = 0; i < frames && !engine.QuitRequested(); ++i) {
            engine.Step(1.0f / 60.0f);
            if (autoplay && autoplay->AfterFrame())
                break;
            if (tour && (tourEnd = tour->AfterFrame()))
                break;
        }
        if (autoplay && !autoplay->Won())
            exitCode = 3;
        if (tour && !tourEnd) {
            std::fputs("tour: the frames ran out\n", stderr);
            exitCode = 4;
        } else if (tourEnd) {
            exitCode = *tourEnd;
        }
    } else if (options.autoplay) {
        std::fputs("mahjong: --autoplay needs --headless\n", stderr);
        exitCode = 2;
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
