/*
 * Draws one picture per level without a window, or draws nothing when the pictures of the last run
 * still hold. RunPreviewBuild builds the tool's scene in an engine of its own, then digests the
 * settings, the level files and one reference picture into a stamp. A JSON record with the same
 * stamp, whose pictures are all in the folder, ends the run early. Otherwise the old pictures go,
 * the engine is stepped until the tool stops, and a new record is written if nothing failed.
 */
#include "game/tools/PreviewBuild.h"

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Md5.h"
#include "engine/json/Json.h"
#include "engine/prefs/AtomicFile.h"
#include "game/data/LevelConstant.h"
#include "game/tools/PreviewScene.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace game {

namespace {

constexpr float kStep = 0.1f; // the tool's waits are whole steps: three frames a level

// File numbers run one above level ids: id 1000 is preview_1001.png. RemoveOtherPictures takes the
// 1 off again, so the two must change together.
std::string PicturePath(const std::string& out, int levelId)
{
    return out + "/preview_" + std::to_string(levelId + 1) + ".png";
}

// A file that can't be opened gives nullopt, an empty one an empty string, so FeedLevels can tell
// a missing level from an empty file.
std::optional<std::string> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Feed(engine::Md5& md5, const std::string& text)
{
    md5.Update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Every level file the run would draw, byte for byte, and the ids that have none.
void FeedLevels(engine::Md5& md5, int start)
{
    for (int id = std::max(start, 0); id < LevelConstant::RelaxLevelCount; ++id) {
        const std::optional<std::string> file =
            engine::Resources::FindFile("Levels/Relax/level_" + std::to_string(id), {".json"});
        const std::optional<std::string> bytes = file ? ReadBytes(*file) : std::nullopt;
        // Id and size go in ahead of the bytes, as in "level 1000 412", so the same content under
        // another id, or bytes shifted from one file to the next, changes the stamp. A file that
        // is found but can't be opened counts as "none".
        Feed(md5, "level " + std::to_string(id) + " " + (bytes ? std::to_string(bytes->size()) : "none") + "\n");
        if (bytes)
            Feed(md5, *bytes);
    }
}

// Two free tiles beside a covered one, and one on top: both pictures, the layer offset and the fit.
GameLevel ReferenceLayout()
{
    GameLevel level;
    level.groupCount = 2;
    for (const auto& [x, layer] : {std::pair{-2, 0}, std::pair{0, 0}, std::pair{2, 0}, std::pair{0, 1}})
        level.cardList.push_back({engine::Decimal(x), engine::Decimal(0), engine::Decimal(layer)});
    return level;
}

// The part of the record that is read back. Size and start are written too but not compared, since
// the stamp already covers them.
struct Record {
    std::string Stamp;
    std::vector<int> Written;
};

std::optional<Record> ReadRecord(const std::string& path)
{
    const std::optional<std::string> text = ReadBytes(path);
    if (!text)
        return std::nullopt;
    // A missing key or a value of the wrong type throws just as broken JSON does, so each of these
    // ends in a redraw.
    try {
        const engine::Json json = engine::Json::parse(*text);
        Record record;
        record.Stamp = json.at("stamp").get<std::string>();
        record.Written = json.at("written").get<std::vector<int>>();
        return record;
    } catch (const std::exception& e) {
        engine::Log::Warning("previewgen: the record {} is not one ({}); drawing every picture", path, e.what());
        return std::nullopt;
    }
}

// Checks that the files exist, not what is in them. A record that lists no pictures passes.
bool AllPicturesThere(const Record& record, const std::string& out)
{
    std::error_code error;
    for (const int id : record.Written)
        if (!std::filesystem::is_regular_file(PicturePath(out, id), error))
            return false;
    return true;
}

// Pictures in the folder other than those of the levels in `keep`, so the bundle holds exactly what the run drew;
// files of other names stay.
void RemoveOtherPictures(const std::string& out, const std::vector<int>& keep)
{
    const std::set<int> kept(keep.begin(), keep.end());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(out, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("preview_") || !name.ends_with(".png"))
            continue;
        // The prefix has 8 characters and the suffix 4: "preview_1001.png" has 16, which leaves 4
        // digits from position 8. The two can't overlap, so a name that gets here has at least 12
        // characters and the length can't go below 0.
        const std::string_view digits = std::string_view(name).substr(8, name.size() - 12);
        int number = 0;
        const auto [end, bad] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole middle part must be one number that fits an int; preview_.png and
        // preview_12a.png stay in the folder.
        if (digits.empty() || bad != std::errc() || end != digits.data() + digits.size())
            continue;
        if (!kept.contains(number - 1) && entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

bool WriteRecord(const std::string& path, const std::string& stamp, const PreviewBuildOptions& options,
    const Capture& tool)
{
    engine::Json json = engine::Json::object();
    json["generator"] = "previewgen";
    json["stamp"] = stamp;
    json["size"] = options.Size;
    json["start"] = options.Start;
    json["written"] = tool.Written();
    json["skipped"] = tool.Skipped();
    json["failed"] = tool.Failed();
    std::string error;
    if (!engine::WriteFileAtomically(path, json.dump(1) + "\n", error)) {
        engine::Log::Error("previewgen: the record {} could not be written: {}", path, error);
        return false;
    }
    return true;
}

// Restores what the run changes for itself.
class Surroundings {
public:
    // Notes the screen size and roots but changes just the data path, keeping what the setter
    // returns for the destructor. The caller sets the other two afterwards.
    explicit Surroundings(const std::string& dataPath)
        : m_Width(engine::Screen::Width()), m_Height(engine::Screen::Height()), m_Roots(engine::Resources::Roots()),
          m_DataPath(engine::Application::SetPersistentDataPath(dataPath))
    {
    }
    ~Surroundings()
    {
        engine::Screen::SetSize(m_Width, m_Height);
        engine::Resources::SetRoots(m_Roots);
        engine::Application::SetPersistentDataPath(m_DataPath);
    }
    Surroundings(const Surroundings&) = delete;
    Surroundings& operator=(const Surroundings&) = delete;

private:
    int m_Width;
    int m_Height;
    std::vector<std::string> m_Roots;
    std::string m_DataPath;
};

} // namespace

PreviewBuildResult RunPreviewBuild(const PreviewBuildOptions& options)
{
    PreviewBuildResult result;
    if (options.Size <= 0 || options.Out.empty()) {
        engine::Log::Error("previewgen: a picture size above 0 and an output folder are needed");
        return result;
    }
    const std::string manifest = options.Manifest.empty()
        ? (std::filesystem::path(options.Out).parent_path() / "previewgen_manifest.json").string()
        : options.Manifest;
    std::error_code error;
    std::filesystem::create_directories(options.Out, error);
    if (error) {
        engine::Log::Error("previewgen: the folder {} could not be made: {}", options.Out, error.message());
        return result;
    }

    // Declared before the engine, so it is destroyed after it: the settings return once the scene
    // and the engine are gone.
    const Surroundings surroundings(options.Out);
    engine::Screen::SetSize(options.Size, options.Size);
    engine::Resources::SetRoots({options.Levels});

    engine::Engine engine;
    const PreviewScene scene = PreviewScene::Build(options.Size, options.Start);
    Capture* tool = scene.Tool.Get();

    engine::Md5 md5;
    Feed(md5, "size " + std::to_string(options.Size) + " start " + std::to_string(options.Start) + "\n");
    FeedLevels(md5, options.Start);
    // The tool starts on the first step, so here it is asked for a picture directly. The pixels go
    // into the stamp so that a change in the drawing makes the record stale even when no level
    // file changed.
    tool->CreatePreview(ReferenceLayout());
    if (const std::shared_ptr<engine::Texture> reference = tool->TakePicture())
        md5.Update(reference->Pixels().data(), reference->Pixels().size());
    const std::array<uint8_t, 16> digest = md5.Finish();
    const std::string stamp = engine::Md5::Hex(digest.data(), digest.size(), false);

    if (!options.Force)
        if (const std::optional<Record> last = ReadRecord(manifest);
            last && last->Stamp == stamp && AllPicturesThere(*last, options.Out)) {
            RemoveOtherPictures(options.Out, last->Written);
            // Written again all the same, so the build sees its output newer than the level set.
            std::string rewriteError;
            const std::optional<std::string> text = ReadBytes(manifest);
            result.Ok = text && engine::WriteFileAtomically(manifest, *text, rewriteError);
            if (!result.Ok)
                engine::Log::Error("previewgen: the record {} could not be written again: {}", manifest, rewriteError);
            // Set even when the rewrite failed, as nothing was drawn either way; Ok carries the
            // failure. Skipped and Failed stay empty on this path.
            result.UpToDate = true;
            result.Written = static_cast<int>(last->Written.size());
            engine::Log::Info("previewgen: {} previews are current; nothing drawn", result.Written);
            return result;
        }

    // An empty keep list clears the numbered pictures first, so a level that lost its file doesn't
    // keep its old picture.
    RemoveOtherPictures(options.Out, {});
    // Three frames a level, and a margin; the routine ends well before.
    const int frames = (LevelConstant::RelaxLevelCount - std::max(options.Start, 0) + 2) * 4;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the test because the tool doesn't start until its first frame.
        engine.Step(kStep);
        if (tool->Refused() || !tool->IsRunning())
            break;
    }
    if (tool->IsRunning())
        engine::Log::Error("previewgen: the tool had not finished after {} frames", frames);

    result.Written = static_cast<int>(tool->Written().size());
    result.Skipped = tool->Skipped();
    result.Failed = tool->Failed();
    // WriteRecord stands last, so a run that was refused, cut off or had a failed picture doesn't
    // reach it and leaves the earlier record as it was. Levels without a file don't count as
    // failures.
    result.Ok = !tool->Refused() && !tool->IsRunning() && result.Failed.empty() &&
        WriteRecord(manifest, stamp, options, *tool);
    engine::Log::Info("previewgen: {} previews drawn into {}, {} levels without a file", result.Written, options.Out,
        result.Skipped.size());
    return result;
}

} // namespace game
