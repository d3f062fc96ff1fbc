#include "engine/prefs/FilePrefsStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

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

// A short piece of JSON for a log line.
std::string Excerpt(const Json& json)
{
    constexpr size_t MaxLength = 80;
    std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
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
        if (value.is_number_unsigned()) {
            const uint64_t number = value.get<uint64_t>();
            if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return PrefsValue(static_cast<int32_t>(number));
        } else if (value.is_number_integer()) {
            const int64_t number = value.get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
                return PrefsValue(static_cast<int32_t>(number));
        }
        return std::nullopt;
    }
    if (kind == "float") {
        if (value.is_number()) {
            if (const auto number = NarrowToFloat(value.get<double>()))
                return PrefsValue(*number);
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == "nan")
                return PrefsValue(std::numeric_limits<float>::quiet_NaN());
            if (text == "inf")
                return PrefsValue(std::numeric_limits<float>::infinity());
            if (text == "-inf")
                return PrefsValue(-std::numeric_limits<float>::infinity());
        }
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
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        result.found = fmt::format("invalid JSON ({})", e.what());
        return result;
    }
    if (!root.is_object()) {
        result.found = fmt::format("a JSON {}: {}", root.type_name(), Excerpt(root));
        return result;
    }
    const auto version = root.find("version");
    if (version == root.end()) {
        result.found = "an object without \"version\"";
        return result;
    }
    if (!version->is_number_integer() || version->get<int64_t>() != FilePrefsStore::FormatVersion) {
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

// Writes `text` to `path` so that the path holds either the old or the whole new file at any moment. On failure
// the temporary file is removed, the old file is untouched and `error` says what failed.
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
    if (m_SetAsidePending) {
        fs::path aside;
        std::string error;
        if (!SetAside(aside, error)) {
            Log::Error("Prefs: cannot save \"{}\": the unreadable store there cannot be kept aside ({}); the changes "
                       "stay in memory",
                m_Path.string(), error);
            return false;
        }
        m_SetAsidePending = false;
        if (!aside.empty())
            Log::Info("Prefs: unreadable store \"{}\" kept aside as \"{}\"", m_Path.string(), aside.string());
    }
    std::string error;
    if (!WriteFileAtomically(m_Path, Serialize(snapshot->entries), error)) {
        Log::Error("Prefs: cannot save \"{}\": {}; the changes stay in memory for the next save", m_Path.string(),
            error);
        return false;
    }
    EndSave(snapshot->revision);
    return true;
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
    if (status.type() == fs::file_type::not_found)
        return; // first run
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

    fs::path aside;
    std::string asideError;
    m_SetAsidePending = !SetAside(aside, asideError);
    const std::string kept = m_SetAsidePending
        ? fmt::format("it cannot be kept aside ({}) and will not be overwritten", asideError)
        : fmt::format("kept aside as \"{}\"", aside.string());
    if (!found.empty()) {
        Log::Error("Prefs: store \"{}\" is unreadable: expected {}, found {}; {}; starting with an empty store",
            m_Path.string(), ExpectedFile, found, kept);
        return;
    }
    const std::string more = parsed.badEntries > 1 ? fmt::format(" (and {} more)", parsed.badEntries - 1) : "";
    Log::Error("Prefs: store \"{}\" has {} unreadable {}: expected {}, found {}{}; {}; readable entries kept: {}",
        m_Path.string(), parsed.badEntries, parsed.badEntries == 1 ? "entry" : "entries", ExpectedEntry,
        parsed.firstBad, more, kept, parsed.entries.size());
    ResetEntries(std::move(parsed.entries), true);
}

bool FilePrefsStore::SetAside(std::filesystem::path& asidePath, std::string& error)
{
    std::error_code ec;
    if (fs::symlink_status(m_Path, ec).type() == fs::file_type::not_found) {
        asidePath.clear(); // gone already: nothing left to protect
        return true;
    }
    constexpr int MaxCopies = 1000;
    for (int n = 1; n <= MaxCopies; ++n) {
        fs::path candidate = m_Path;
        candidate += fmt::format(".corrupt-{}", n);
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
    error = fmt::format("\"{}.corrupt-1\" to \"-{}\" are all taken", m_Path.filename().string(), MaxCopies);
    return false;
}

} // namespace engine
