#include "engine/prefs/FilePrefsStore.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/AtomicFile.h"

#include <fmt/format.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* ExpectedFile = "a JSON object {\"version\": 1, \"entries\": {...}}";
constexpr const char* ExpectedEntry = "{\"int\": 32-bit integer}, {\"float\": 32-bit float} or {\"text\": text}";

std::string ErrnoText(int error)
{
    return std::error_code(error, std::system_category()).message();
}

// A double as the nearest float, or nothing when it is beyond the float range (it would round to infinity).
std::optional<float> NarrowToFloat(double value)
{
    constexpr float Max = std::numeric_limits<float>::max();
    constexpr double Overflow = 0x1p128 - 0x1p103; // halfway between FLT_MAX and the next power of two
    if (!std::isfinite(value) || std::fabs(value) >= Overflow)
        return std::nullopt;
    if (std::fabs(value) > Max)
        return value < 0 ? -Max : Max;
    return static_cast<float>(value);
}

// The shortest number text that reads back as exactly `value` through the JSON parser (a double) and
// NarrowToFloat. The shortest float text can in rare cases round differently on that path; the text of the
// widened double always comes back exactly.
std::string FloatText(float value)
{
    if (std::isnan(value))
        return "\"nan\"";
    if (std::isinf(value))
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    std::string text = fmt::format("{}", value);
    double parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    const std::optional<float> back =
        result.ec == std::errc() && result.ptr == end ? NarrowToFloat(parsed) : std::nullopt;
    if (!back || std::bit_cast<uint32_t>(*back) != std::bit_cast<uint32_t>(value))
        text = fmt::format("{}", static_cast<double>(value));
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0"; // so a reader sees a float, not an int
    return text;
}

// A JSON string literal. Text that is not valid UTF-8 cannot go into JSON as it is; its bad bytes become U+FFFD.
std::string Quote(const std::string& text, bool& invalidUtf8)
{
    const Json json = text;
    try {
        return json.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::type_error&) {
        invalidUtf8 = true;
        return json.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// A short piece of JSON for a log line. The document came from ParseJson, so it is shallow enough to write out.
std::string Excerpt(const Json& json)
{
    constexpr size_t MaxLength = 80;
    std::string text = DumpJson(json);
    if (text.size() <= MaxLength)
        return text;
    size_t cut = MaxLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // never split a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

std::optional<PrefsValue> ReadEntry(const Json& json)
{
    if (!json.is_object() || json.size() != 1)
        return std::nullopt;
    const std::string& kind = json.begin().key();
    const Json& value = json.begin().value();
    if (kind == "int") {
        int32_t number = 0;
        if (JsonGet(value, number))
            return PrefsValue(number);
        return std::nullopt;
    }
    if (kind == "float") {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "nan")
                return PrefsValue(std::numeric_limits<float>::quiet_NaN());
            if (text == "inf")
                return PrefsValue(std::numeric_limits<float>::infinity());
            if (text == "-inf")
                return PrefsValue(-std::numeric_limits<float>::infinity());
        }
        // A number, or the text the reader keeps for one with more digits than a double holds.
        double number = 0;
        if (JsonGet(value, number))
            if (const auto narrowed = NarrowToFloat(number))
                return PrefsValue(*narrowed);
        return std::nullopt;
    }
    if (kind == "text" && value.is_string())
        return PrefsValue(value.get<std::string>());
    return std::nullopt;
}

struct ParseResult {
    PrefsEntries entries;
    // What was found instead of a store; empty when the file has the right shape.
    std::string found;
    size_t badEntries = 0;
    // The first entry of the wrong shape, for the log.
    std::string firstBad;
};

ParseResult Parse(const std::string& text)
{
    ParseResult result;
    if (text.empty()) {
        result.found = "an empty file";
        return result;
    }
    JsonParseResult parsed = ParseJson(text);
    if (!parsed) {
        result.found = fmt::format("invalid JSON ({})", parsed.error);
        return result;
    }
    const Json& root = *parsed.value;
    if (!root.is_object()) {
        result.found = fmt::format("a JSON {}: {}", root.type_name(), Excerpt(root));
        return result;
    }
    const auto version = root.find("version");
    if (version == root.end()) {
        result.found = "an object without \"version\"";
        return result;
    }
    int64_t versionNumber = 0;
    if (!JsonGet(*version, versionNumber) || versionNumber != FilePrefsStore::FormatVersion) {
        result.found = fmt::format("\"version\": {}", Excerpt(*version));
        return result;
    }
    const auto entries = root.find("entries");
    if (entries == root.end()) {
        result.found = "an object without \"entries\"";
        return result;
    }
    if (!entries->is_object()) {
        result.found = fmt::format("\"entries\": {}", Excerpt(*entries));
        return result;
    }
    for (const auto& [key, value] : entries->items()) {
        if (auto entry = ReadEntry(value)) {
            result.entries.emplace(key, std::move(*entry));
        } else if (result.badEntries++ == 0) {
            result.firstBad = fmt::format("{}: {}", Excerpt(Json(key)), Excerpt(value));
        }
    }
    return result;
}

// The whole file, or the reason it cannot be read in `found`.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& found)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        found = fmt::format("a file that cannot be opened ({})", ErrnoText(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            found = fmt::format("a file that cannot be read ({})", ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// The kept-aside copy "<file>.corrupt-<n>" with the highest n, or nothing.
struct Aside {
    fs::path path;
    uint64_t number = 0;
};

// The copy kept aside with the highest number, the newest one.
std::optional<Aside> HighestAside(const fs::path& path)
{
    const std::string prefix = path.filename().string() + ".corrupt-";
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    std::optional<Aside> latest;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        uint64_t number = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        const auto [ptr, status] = std::from_chars(first, last, number);
        if (status != std::errc() || ptr != last || first == last)
            continue;
        if (!latest || number > latest->number)
            latest = Aside{it->path(), number};
    }
    return latest;
}

std::optional<fs::path> LatestAside(const fs::path& path)
{
    if (auto latest = HighestAside(path))
        return std::move(latest->path);
    return std::nullopt;
}

} // namespace

FilePrefsStore::FilePrefsStore(std::filesystem::path path)
    : m_Path(std::move(path))
{
    Load();
}

FilePrefsStore::~FilePrefsStore()
{
    if (IsDirty())
        Save();
}

bool FilePrefsStore::Save()
{
    std::lock_guard saveLock(m_SaveMutex);
    const auto snapshot = BeginSave();
    if (!snapshot)
        return true;
    fs::path temporary;
    WriteError error;
    if (!WriteTemporary(m_Path, Serialize(snapshot->entries), temporary, error)) {
        ReportFailure(error.reason, error.message);
        return false;
    }
    if (m_SetAsidePending) {
        fs::path aside;
        std::string asideError;
        if (!SetAside(aside, asideError)) {
            ::unlink(temporary.c_str());
            ReportFailure("the unreadable store cannot be kept aside (" + asideError + ")",
                fmt::format("the unreadable store there cannot be kept aside ({})", asideError));
            return false;
        }
        m_SetAsidePending = false;
        if (!aside.empty())
            Log::Info("Prefs: unreadable store \"{}\" kept aside as \"{}\"", m_Path.string(), aside.string());
    }
    if (!ReplaceWithTemporary(m_Path, temporary, error)) {
        ReportFailure(error.reason, error.message);
        return false;
    }
    EndSave(snapshot->revision);
    ReportSuccess();
    return true;
}

void FilePrefsStore::ReportFailure(const std::string& reason, const std::string& message)
{
    if (reason == m_FailureReason) {
        ++m_UnloggedFailures;
        return;
    }
    const bool first = m_FailureReason.empty();
    m_FailureReason = reason;
    m_UnloggedFailures = 0;
    Log::Error("Prefs: cannot save \"{}\": {}; the changes stay in memory for the next save{}", m_Path.string(),
        message, first ? "" : " (the reason changed)");
}

void FilePrefsStore::ReportSuccess()
{
    if (m_FailureReason.empty())
        return;
    Log::Info("Prefs: saving \"{}\" works again{}", m_Path.string(),
        m_UnloggedFailures > 0 ? fmt::format(" ({} more failed saves were not logged)", m_UnloggedFailures) : "");
    m_FailureReason.clear();
    m_UnloggedFailures = 0;
}

std::string FilePrefsStore::Serialize(const PrefsEntries& entries)
{
    std::string text = fmt::format("{{\n  \"version\": {},\n  \"entries\": {{", FormatVersion);
    const char* separator = "\n";
    for (const auto& [key, value] : entries) {
        bool invalidUtf8 = false;
        const std::string quotedKey = Quote(key, invalidUtf8);
        std::string field;
        switch (static_cast<PrefsKind>(value.index())) {
        case PrefsKind::Int: field = fmt::format("{{\"int\": {}}}", std::get<int32_t>(value)); break;
        case PrefsKind::Float: field = fmt::format("{{\"float\": {}}}", FloatText(std::get<float>(value))); break;
        case PrefsKind::Text:
            field = fmt::format("{{\"text\": {}}}", Quote(std::get<std::string>(value), invalidUtf8));
            break;
        }
        if (invalidUtf8)
            Log::Warning("Prefs: key {} is not valid UTF-8 in its name or text; saved with U+FFFD for the bad bytes",
                quotedKey);
        text += fmt::format("{}    {}: {}", separator, quotedKey, field);
        separator = ",\n";
    }
    text += entries.empty() ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

void FilePrefsStore::Load()
{
    std::error_code ec;
    const fs::file_status status = fs::status(m_Path, ec);
    if (status.type() == fs::file_type::not_found) {
        if (const auto aside = LatestAside(m_Path))
            Log::Warning("Prefs: no store at \"{}\", but an earlier unreadable one is kept aside as \"{}\"; "
                         "starting with an empty store",
                m_Path.string(), aside->string());
        return; // first run
    }
    std::string found;
    ParseResult parsed;
    if (ec) {
        found = fmt::format("a path that cannot be examined ({})", ec.message());
    } else if (status.type() == fs::file_type::directory) {
        found = "a folder";
    } else if (status.type() != fs::file_type::regular) {
        found = "something that is not a regular file";
    } else if (const auto text = ReadWholeFile(m_Path, found)) {
        parsed = Parse(*text);
        found = parsed.found;
    }
    if (found.empty() && parsed.badEntries == 0) {
        ResetEntries(std::move(parsed.entries), false);
        return;
    }

    // The file stays in place until its replacement is written (Save), so a failing disk cannot lose it.
    m_SetAsidePending = true;
    struct stat info {};
    if (::lstat(m_Path.c_str(), &info) == 0)
        m_Unreadable = FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    constexpr const char* kept = "it is kept aside at the first save";
    if (!found.empty()) {
        Log::Error("Prefs: store \"{}\" is unreadable: expected {}, found {}; {}; starting with an empty store",
            m_Path.string(), ExpectedFile, found, kept);
    } else {
        const std::string more = parsed.badEntries > 1 ? fmt::format(" (and {} more)", parsed.badEntries - 1) : "";
        Log::Error("Prefs: store \"{}\" has {} unreadable {}: expected {}, found {}{}; readable entries kept: {}; "
                   "the file as it was is kept aside at the first save",
            m_Path.string(), parsed.badEntries, parsed.badEntries == 1 ? "entry" : "entries", ExpectedEntry,
            parsed.firstBad, more, parsed.entries.size());
    }
    // Dirty, so that the first save writes the readable part and keeps the file aside.
    ResetEntries(std::move(parsed.entries), true);
}

bool FilePrefsStore::SetAside(std::filesystem::path& asidePath, std::string& error)
{
    asidePath.clear();
    struct stat info {};
    if (::lstat(m_Path.c_str(), &info) != 0)
        return true; // gone already: nothing left to protect
    if (m_Unreadable
        && (static_cast<uint64_t>(info.st_dev) != m_Unreadable->device
            || static_cast<uint64_t>(info.st_ino) != m_Unreadable->inode))
        return true; // another writer has replaced it since
    // After the newest copy, so that earlier copies never stop a save and the highest number stays the newest;
    // the tries after it are for other writers taking the same numbers.
    constexpr uint64_t MaxTries = 1000;
    uint64_t firstNumber = 1;
    if (const auto latest = HighestAside(m_Path);
        latest && latest->number < std::numeric_limits<uint64_t>::max() - MaxTries)
        firstNumber = latest->number + 1;
    const uint64_t lastNumber = firstNumber + MaxTries - 1;
    std::error_code ec;
    for (uint64_t n = firstNumber; n <= lastNumber; ++n) {
        fs::path candidate = m_Path;
        candidate += fmt::format(".corrupt-{}", n);
        if (::link(m_Path.c_str(), candidate.c_str()) == 0) {
            asidePath = std::move(candidate);
            return true;
        }
        if (errno == EEXIST)
            continue;
        // No hard link here (a folder, or a file system without them): rename it, to a name not yet taken.
        if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found)
            continue;
        fs::rename(m_Path, candidate, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        asidePath = std::move(candidate);
        return true;
    }
    error = fmt::format("\"{}.corrupt-{}\" to \"-{}\" are all taken", m_Path.filename().string(), firstNumber,
        lastNumber);
    return false;
}

} // namespace engine
