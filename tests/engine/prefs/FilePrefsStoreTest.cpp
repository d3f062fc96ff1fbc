/*
 * Runs FilePrefsStore against real files in a temporary folder. Constructing a store reads its
 * file, setters change memory and mark it dirty, and Save, OnFrameEnd or the destructor bring the
 * file up to date; a second store opened on the same path then shows what really reached the disk.
 * The failure tests provoke full disks, blocked folders and damaged files, and check three things
 * together: the file, the values in memory and the captured log. A LogCapture has to exist before
 * the store whose start-up messages it should see.
 */
#include "engine/prefs/FilePrefsStore.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using engine::FilePrefsStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsEntries;
using engine::PrefsValue;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Floats compare by bits (any NaN matches any NaN), so -0 against 0 or a lost last bit shows up.
void ExpectSameEntries(const PrefsEntries& actual, const PrefsEntries& expected)
{
    // Equal sizes, together with finding each expected key below, rule out extra entries. A
    // failing ASSERT leaves just this helper, so the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(testing::Message() << "key " << testing::PrintToString(key));
        const auto it = actual.find(key);
        ASSERT_NE(it, actual.end());
        // The kinds have to match before std::get below, which throws when the variant holds
        // another alternative. It also catches an int that came back as a float.
        ASSERT_EQ(it->second.index(), value.index());
        if (const float* f = std::get_if<float>(&value)) {
            const float got = std::get<float>(it->second);
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(got));
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f)) << got << " vs " << *f;
        } else {
            EXPECT_EQ(it->second, value);
        }
    }
}

// Writes the entries through the setter for their kind and returns what a fresh store reads from
// the file. Callers compare the two with ExpectSameEntries.
PrefsEntries RoundTrip(const TempFolder& folder, const PrefsEntries& entries)
{
    const auto path = folder / "prefs.json";
    {
        FilePrefsStore store(path);
        for (const auto& [key, value] : entries) {
            if (const auto* i = std::get_if<int32_t>(&value))
                store.SetInt(key, *i);
            else if (const auto* f = std::get_if<float>(&value))
                store.SetFloat(key, *f);
            else
                store.SetString(key, std::get<std::string>(value));
        }
        // Saving here, instead of leaving it to the destructor, lets the result be checked; the
        // clean state afterwards means the destructor has nothing more to write.
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    return FilePrefsStore(path).Entries();
}

TEST(FilePrefsStore, RoundTripKeepsAwkwardKeysAndTexts)
{
    TempFolder folder;
    // Texts that could break a hand-made format: line breaks, quotes, separators, JSON itself,
    // control characters and UTF-8 sequences of two, three and four bytes. The one with a NUL
    // gives its length of 10, since it would otherwise end after "nul".
    const std::string awkward[] = {
        "",
        "line\nfeed\r\n",
        "quote \" and backslash \\",
        "3|17|5",
        "{\"int\": 1}",
        "tab\tand \x01 control",
        std::string("nul\0inside", 10),
        "\xc3\xbcml\xc3\xa4ut, \xe9\xba\xbb\xe9\x9b\x80, \xf0\x9f\x80\x84",
        std::string(5000, 'x'),
    };
    PrefsEntries entries;
    int32_t n = 0;
    for (const auto& text : awkward) {
        // Each text serves as a value and as part of two keys. The prefixes keep the two entries
        // apart, for the empty text too.
        entries["key " + text] = text;
        ++n;
        entries["int " + text] = n;
    }
    entries[""] = std::string("empty key");
    entries["min"] = std::numeric_limits<int32_t>::min();
    entries["max"] = std::numeric_limits<int32_t>::max();
    entries["zero"] = int32_t{0};

    ExpectSameEntries(RoundTrip(folder, entries), entries);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"})) << "no temporary file stays behind";
}

TEST(FilePrefsStore, FloatsComeBackBitForBit)
{
    TempFolder folder;
    using Limits = std::numeric_limits<float>;
    // Values at the edges of the format: both zeros, the largest and smallest magnitudes,
    // denormals, the neighbour of 1, and the infinities and NaN, which JSON numbers cannot
    // express.
    const float special[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 3.14159274f, 1e10f, 123456789.0f, 16777216.0f,
        Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
        Limits::epsilon(), std::nextafter(1.0f, 2.0f), Limits::infinity(), -Limits::infinity(),
        Limits::quiet_NaN(),
        // The one float whose shortest text (7.038531e-26) rounds to a neighbour when read as a double first.
        std::bit_cast<float>(0x15ae43fdu), std::bit_cast<float>(0x95ae43fdu)};
    PrefsEntries entries;
    for (size_t i = 0; i < std::size(special); ++i)
        entries["special " + std::to_string(i)] = special[i];
    // Every exponent and plenty of mantissas: the shortest text must never round to a neighbour.
    std::mt19937 random(20240611);
    for (int i = 0; i < 10000; ++i) {
        // Treating 32 random bits as a float spreads the values over the exponents, which a
        // uniform range of numbers would not. The fixed seed gives the same values on each run.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Bit patterns for infinity and NaN are left out here, as the special values already cover
        // them.
        if (std::isfinite(f))
            entries["random " + std::to_string(i)] = f;
    }
    ExpectSameEntries(RoundTrip(folder, entries), entries);
}

TEST(FilePrefsStore, FileIsReadableJsonThatKeepsEachKind)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    FilePrefsStore store(path);
    // The keys are set in a different order from the one expected in the file, where they are
    // sorted; the same entries therefore give the same text however they were set.
    store.SetInt("Level", 12);
    store.SetString("Name", "a\"b\nc");
    store.SetFloat("Volume", 0.5f);
    // Written as 3.0, which keeps it recognisable as a float to a reader of the file.
    store.SetFloat("Whole", 3.0f);
    store.SetFloat("Odd", 0.1f);
    // JSON has no number for infinity, so it is stored as the text "inf" under the float kind.
    store.SetFloat("Never", std::numeric_limits<float>::infinity());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path),
        "{\n"
        "  \"version\": 1,\n"
        "  \"entries\": {\n"
        "    \"Level\": {\"int\": 12},\n"
        "    \"Name\": {\"text\": \"a\\\"b\\nc\"},\n"
        "    \"Never\": {\"float\": \"inf\"},\n"
        "    \"Odd\": {\"float\": 0.1},\n"
        "    \"Volume\": {\"float\": 0.5},\n"
        "    \"Whole\": {\"float\": 3.0}\n"
        "  }\n"
        "}\n");

    // Clearing the store does not remove the file: a valid store with no entries is written in its
    // place.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path), "{\n  \"version\": 1,\n  \"entries\": {}\n}\n");
}

TEST(FilePrefsStore, DeletionsReachTheFile)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    {
        FilePrefsStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        // Saving before the deletion matters: the key is already in the file, so the next save has
        // to take it out again and not just forget an unsaved change.
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(FilePrefsStore(path).Keys(), std::vector<std::string>{"b"});
    {
        // This store got its entry from the file and not from a setter, so DeleteAll has to mark
        // entries that were merely read as changed.
        FilePrefsStore store(path);
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(FilePrefsStore(path).Keys().empty());
}

TEST(FilePrefsStore, MissingFileIsAQuietEmptyStoreAndItsFolderIsMadeOnSave)
{
    TempFolder folder;
    // Two levels of folder are missing, so creating just the last one would not be enough.
    const auto path = folder / "new" / "data" / "prefs.json";
    LogCapture log;
    FilePrefsStore store(path);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.IsDirty());
    // With nothing changed, Save reports success without creating a file or a folder.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing to write yet";

    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePrefsStore(path).GetInt("a", 0), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST(FilePrefsStore, DestroyingTheStoreSavesWhatIsDirty)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // The store is a temporary and is destroyed at the end of this statement, before the next line
    // opens the file. There is no call to Save, so the write can come from nowhere but the
    // destructor.
    FilePrefsStore(path).SetString("last", "words");
    EXPECT_EQ(FilePrefsStore(path).GetString("last", ""), "words");
}

// Writes a good store with {"old": 1} and returns its text.
std::string WriteOldStore(const std::filesystem::path& path)
{
    FilePrefsStore store(path);
    store.SetInt("old", 1);
    EXPECT_TRUE(store.Save());
    return ReadFile(path);
}

// A file size limit cuts the write off half way, as a full disk does; the limit binds root too.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, which the store can handle. Just the soft
    // limit is lowered, because an unprivileged process could not raise the hard limit again. The
    // limit holds for the whole process, so any other file written in this scope is affected too.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the handler comes back. In the other order a write in between
    // could still end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

private:
    // The limits as found, hard limit included, put back by the destructor.
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

TEST(FilePrefsStore, FailedWriteKeepsTheOldFileAndTheChanges)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    const std::string old = WriteOldStore(path);

    FilePrefsStore store(path);
    store.SetInt("new", 2);
    {
        LogCapture log;
        // With a limit of 0 not even the first byte can be written. The inner scope ends the limit
        // before the later save.
        FileSizeLimit full(0);
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("cannot save"));
        EXPECT_TRUE(log.Contains(path.string()));
    }
    EXPECT_EQ(ReadFile(path), old);
    // A failed save must leave the store dirty; the save below relies on that, since nothing is
    // changed in between.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("new", 0), 2);

    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    // Both entries have to be there: the one read from the old file and the one whose first save
    // failed.
    const FilePrefsStore reread(path);
    EXPECT_EQ(reread.GetInt("old", 0), 1);
    EXPECT_EQ(reread.GetInt("new", 0), 2);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"}));
}

TEST(FilePrefsStore, WriteCutShortLeavesNoHalfFile)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    const std::string old = WriteOldStore(path);

    FilePrefsStore store(path);
    // Far more than the 200 bytes allowed below, so the write starts, gets part of the way and
    // then fails. That differs from the limit of 0 in the previous test, where nothing is written.
    store.SetString("long", std::string(4096, 'z'));
    {
        LogCapture log;
        FileSizeLimit limit(200);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    // The old file can survive because the new text goes to a temporary file first and takes its
    // place just when complete.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"})) << "the partial temporary file is removed";
    EXPECT_TRUE(store.IsDirty());

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePrefsStore(path).GetString("long", "").size(), 4096u);
}

// A store path whose folder would have to be inside a regular file, "data"; removing that file lets saves work.
std::filesystem::path PathInsideAFile(const TempFolder& folder)
{
    WriteFile(folder / "data", "a file where the data folder should be");
    return folder / "data" / "prefs.json";
}

TEST(FilePrefsStore, FolderThatCannotBeMadeKeepsTheChanges)
{
    TempFolder folder;
    // The same name that PathInsideAFile gives its regular file; removing it below clears the way
    // for a folder.
    const auto notAFolder = folder / "data";
    const auto path = PathInsideAFile(folder);

    LogCapture log;
    FilePrefsStore store(path);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("cannot create the folder"));
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_TRUE(store.IsDirty());

    // With the obstacle gone, the next save makes the folder and writes the change it still holds.
    std::filesystem::remove(notAFolder);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(FilePrefsStore(path).GetInt("a", 0), 1);
}

// After a failure OnFrameEnd waits for another change before it tries again, so a full disk does
// not cost a write attempt per frame. Save is not held back in this way.
TEST(FilePrefsStore, FailedWriteIsRetriedOnTheNextChangeNotEveryFrame)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";

    LogCapture log;
    FilePrefsStore store(path);
    {
        FileSizeLimit full(0);
        store.SetInt("a", 1);
        store.OnFrameEnd();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // A new change permits a second attempt, which fails in the same way and adds no line to
        // the log.
        store.SetInt("b", 2);
        store.OnFrameEnd();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the same failure again is not news";
    }
    // The disk has room again, but without a change no frame tries again.
    for (int frame = 0; frame < 5; ++frame)
        store.OnFrameEnd();
    // The limit is gone by now, so any attempt in those five frames would have created the file.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(store.IsDirty());

    EXPECT_TRUE(store.Save()) << "an explicit save (pause, quit) always retries";
    const FilePrefsStore reread(path);
    EXPECT_EQ(reread.GetInt("a", 0), 1);
    EXPECT_EQ(reread.GetInt("b", 0), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(FilePrefsStore, OnFrameEndWritesOnlyWhenSomethingChanged)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    FilePrefsStore store(path);
    store.OnFrameEnd();
    EXPECT_FALSE(std::filesystem::exists(path));

    store.SetInt("a", 1);
    store.OnFrameEnd();
    EXPECT_EQ(FilePrefsStore(path).GetInt("a", 0), 1);

    // Any write from now on would replace this marker.
    WriteFile(path, "marker");
    // None of the calls up to the check below is a change: the store is clean after its last
    // write, setting a to the 1 it already holds does not count, and neither does reading it.
    store.OnFrameEnd();
    store.Save();
    store.SetInt("a", 1);
    store.GetInt("a", 0);
    store.OnFrameEnd();
    EXPECT_EQ(ReadFile(path), "marker");

    // A different value makes the store dirty, and the file is written anew from memory in place
    // of the marker.
    store.SetInt("a", 2);
    store.OnFrameEnd();
    EXPECT_EQ(FilePrefsStore(path).GetInt("a", 0), 2);
}

// The last field is a fragment of the log line, which tells what was found instead of a store.
struct CorruptCase {
    const char* name;
    std::string text;
    const char* found;
};

// The rows fail at successive stages: text that is not JSON, JSON that is not an object, and
// objects whose version or entries are missing or wrong. The version has to be the number 1, so 2
// and the text "1" are both refused.
const CorruptCase CorruptCases[] = {
    {"cut off", "{\n  \"version\": 1,\n  \"entries\": {\n    \"a\": {\"int\": 1", "found invalid JSON"},
    {"not JSON at all", "level=12", "found invalid JSON"},
    {"empty file", "", "found an empty file"},
    {"bytes that are not UTF-8", "{\"version\": 1, \"entries\": {\"\xff\": {\"int\": 1}}}", "found invalid JSON"},
    {"array", "[1, 2, 3]", "found a JSON array: [1,2,3]"},
    {"no version", "{\"entries\": {}}", "without \"version\""},
    {"newer version", "{\"version\": 2, \"entries\": {}}", "found \"version\": 2"},
    {"version as text", "{\"version\": \"1\", \"entries\": {}}", "found \"version\": \"1\""},
    {"no entries", "{\"version\": 1}", "without \"entries\""},
    {"entries as array", "{\"version\": 1, \"entries\": []}", "found \"entries\": []"},
};

TEST(FilePrefsStore, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    for (const auto& c : CorruptCases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so the file kept aside has the number 1 each time.
        TempFolder folder;
        const auto path = folder / "prefs.json";
        const auto aside = folder / "prefs.json.corrupt-1";
        WriteFile(path, c.text);

        LogCapture log;
        FilePrefsStore store(path);
        EXPECT_TRUE(store.Keys().empty());
        // One damaged file gives one line in total, which has to hold the path, the expected shape
        // and what was found.
        ASSERT_EQ(log.Lines().size(), 1u);
        const auto line = log.Lines().front();
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(path.string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("expected a JSON object"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.found), std::string::npos) << line.text;
        EXPECT_EQ(ReadFile(path), c.text) << "left in place until a replacement is written";

        // The first save writes the empty store and keeps the old file aside.
        EXPECT_TRUE(store.IsDirty());
        // The store is dirty from the start although no setter was called, so this save does
        // write. Moving the old file aside happens here and not when it is read.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(aside), c.text);
        EXPECT_TRUE(log.Contains(aside.string()));
        EXPECT_TRUE(FilePrefsStore(path).Keys().empty());

        // A second save finds a good file at the path. The list of names below shows that it did
        // not keep another copy.
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(FilePrefsStore(path).GetInt("fresh", 0), 1);
        EXPECT_EQ(ReadFile(aside), c.text);
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json", "prefs.json.corrupt-1"}));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST(FilePrefsStore, FolderInPlaceOfTheFileIsKeptAside)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // A folder with something in it cannot simply be replaced by a file, so it has to be moved
    // away as a whole.
    std::filesystem::create_directory(path);
    WriteFile(path / "inside", "keep me");

    LogCapture log;
    FilePrefsStore store(path);
    EXPECT_TRUE(log.Contains("found a folder"));
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    // Reading the inner file under the new name shows that the folder was moved with its contents.
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1" / "inside"), "keep me");
    EXPECT_EQ(FilePrefsStore(path).GetInt("a", 0), 1);
}

TEST(FilePrefsStore, KeptAsideCopiesAreNeverOverwritten)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // Copies 1 and 2 are taken, so the next free name is number 3. The three different texts show
    // afterwards that no copy changed places or content.
    WriteFile(folder / "prefs.json.corrupt-1", "first");
    WriteFile(folder / "prefs.json.corrupt-2", "second");
    WriteFile(path, "third");

    LogCapture log;
    FilePrefsStore store(path);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-3"));
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-2"), "second");
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-3"), "third");
}

// However many copies earlier runs kept, the next goes after the newest and the save goes through.
TEST(FilePrefsStore, ManyKeptAsideCopiesDoNotStopASave)
{
    struct Case {
        const char* name;
        // In ascending order, because the check after the save takes the last element as the
        // newest copy.
        std::vector<int> kept;
        int next;
    };
    // The gap row tells two rules apart: filling the first free number would give 2, while going
    // after the newest gives 6. The order of the numbers thus stays the order in which the copies
    // were made.
    const Case kCases[] = {
        {"the first thousand taken", [] {
             std::vector<int> all;
             for (int n = 1; n <= 1000; ++n)
                 all.push_back(n);
             return all;
         }(), 1001},
        {"a gap below the newest", {1, 5}, 6},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.json";
        for (int n : c.kept)
            WriteFile(folder / ("prefs.json.corrupt-" + std::to_string(n)), "old");
        WriteFile(path, "unreadable");
        LogCapture log;
        FilePrefsStore store(path);
        store.SetString("k", "v");
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(folder / ("prefs.json.corrupt-" + std::to_string(c.next))), "unreadable");
        // The newest earlier copy is the one an error of one in the numbering would overwrite.
        EXPECT_EQ(ReadFile(folder / ("prefs.json.corrupt-" + std::to_string(c.kept.back()))), "old");
        FilePrefsStore reread(path);
        EXPECT_EQ(reread.GetString("k", ""), "v");
    }
}

// Another process that replaced the unreadable file with a good store meanwhile: that store is not kept aside.
TEST(FilePrefsStore, FileReplacedSinceTheStartIsNotTakenForTheUnreadableOne)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    WriteFile(path, "not a store");
    LogCapture log;
    // The store finds the unreadable file now and would keep it aside at its next save.
    FilePrefsStore store(path);
    {
        FilePrefsStore other(folder / "other.json");
        other.SetInt("theirs", 1);
        EXPECT_TRUE(other.Save());
    }
    // Renaming swaps in a different file under the same path, after the first store has read its
    // own.
    std::filesystem::rename(folder / "other.json", path);

    store.SetInt("mine", 2);
    EXPECT_TRUE(store.Save());
    // No copy was kept: the store has to check that the file at the path is still the one it could
    // not read before moving it away.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"}));
    EXPECT_EQ(FilePrefsStore(path).GetInt("mine", 0), 2);
}

TEST(FilePrefsStore, EntriesOfTheWrongShapeAreDroppedAndTheFileKeptAside)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // Four entries can be read and seven cannot. 2147483648 is one above the largest 32-bit
    // integer, 1e300 is a fine double but no float, and an entry may hold just one kind. A float
    // written by hand without a point, such as 2, is accepted because the kind is named next to
    // it.
    const std::string text = R"({"version": 1, "entries": {
        "good int": {"int": 7},
        "good float": {"float": 0.5},
        "hand-written float": {"float": 2},
        "good text": {"text": "t"},
        "int as text": {"int": "7"},
        "int too big": {"int": 2147483648},
        "int with fraction": {"int": 1.5},
        "float too big": {"float": 1e300},
        "unknown kind": {"bool": true},
        "two kinds": {"int": 1, "text": "1"},
        "bare value": 5
    }})";
    WriteFile(path, text);

    LogCapture log;
    FilePrefsStore store(path);
    // The seven bad entries share one log line that gives their number, instead of a line each.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines().front().text;
    EXPECT_NE(line.find("7 unreadable entries"), std::string::npos) << line;
    EXPECT_NE(line.find("expected {\"int\": 32-bit integer}"), std::string::npos) << line;
    ExpectSameEntries(store.Entries(), PrefsEntries{{"good int", int32_t{7}}, {"good float", 0.5f},
                                           {"hand-written float", 2.0f}, {"good text", std::string("t")}});

    // The readable part is written back as a clean store at the next save, and the file as it was kept aside.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-1"));
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), text);
    // A new capture starts empty, so it shows just what the rewritten file causes when it is read.
    LogCapture quiet;
    ExpectSameEntries(FilePrefsStore(path).Entries(), store.Entries());
    EXPECT_EQ(quiet.Lines().size(), 0u);
}

TEST(FilePrefsStore, TextThatIsNotUtf8IsSavedWithReplacementAndLogged)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    LogCapture log;
    {
        // The block destroys the store before the file is read again. It is clean by then, so the
        // destructor does not save once more and the single warning expected below holds.
        FilePrefsStore store(path);
        store.SetString("bad", "a\xff" "b");
        store.SetInt("good", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("\"bad\""));
    const FilePrefsStore reread(path);
    // The bytes are U+FFFD, the replacement character. The invalid byte is lost, but the file
    // stays valid JSON, so the next start does not treat the whole store as damaged.
    EXPECT_EQ(reread.GetString("bad", ""), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(reread.GetInt("good", 0), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Changes from two threads while a third saves: the file written last holds exactly what is in memory.
TEST(FilePrefsStore, ConcurrentChangesAndSavesEndInTheSameState)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    FilePrefsStore store(path);
    std::atomic<bool> done{false};
    // Plays the frame loop: OnFrameEnd runs without pause while the workers change entries, so
    // saves fall between and during their changes.
    std::thread saver([&] {
        while (!done)
            store.OnFrameEnd();
    });
    auto worker = [&](const std::string& name) {
        for (int i = 0; i < 300; ++i) {
            store.SetInt(name, i);
            // Both workers write this key, so its last value depends on timing. That is why the
            // file is compared below with the store's memory and not with fixed values.
            store.SetString("shared", name + std::to_string(i));
            store.SetFloat(name + ".f", static_cast<float>(i) / 7.0f);
            // Now and then a worker saves as well, so explicit saves meet those of the saver
            // thread.
            if (i % 50 == 0)
                store.Save();
        }
    };
    std::thread a(worker, "a");
    std::thread b(worker, "b");
    a.join();
    b.join();
    // Set after both workers have ended, so that the saver overlaps with their whole run.
    done = true;
    saver.join();

    // Picks up changes made after the saver's last round. If there are none it still returns true.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a", 0), 299);
    EXPECT_EQ(store.GetInt("b", 0), 299);
    ExpectSameEntries(FilePrefsStore(path).Entries(), store.Entries());
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"}));
}

struct DeepCase {
    const char* name;
    std::string text;
};

// Joins the given number of copies of a piece; with 0 the result is empty.
std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The nesting is far beyond the limit of 512, both closed and left open. In the third row the
// outer shape is a good store with a readable entry "a"; the whole file is refused all the same,
// because the parser stops before entries are looked at one by one.
const DeepCase kDeepCases[] = {
    {"deep array, closed", Repeat("[", 75000) + Repeat("]", 75000)},
    {"deep array, never closed", std::string(150000, '[')},
    {"deep value inside an entry",
        R"({"version": 1, "entries": {"a": {"int": 1}, "b": {"int": )" + Repeat("[", 75000) + Repeat("]", 75000)
            + "}}}"},
    {"deep objects", Repeat(R"({"a":)", 30000) + "1" + Repeat("}", 30000)},
};

// Such a file once overflowed the stack at every start, while its excerpt was written to the log.
TEST(FilePrefsStore, DeeplyNestedFileIsUnreadableLikeAnyOther)
{
    for (const auto& c : kDeepCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder / "prefs.json";
        WriteFile(path, c.text);

        LogCapture log;
        FilePrefsStore store(path);
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string line = log.Texts(LogLevel::Error).front();
        EXPECT_NE(line.find("nesting deeper than 512"), std::string::npos) << line.substr(0, 400);
        // The files have at least 150000 bytes, so the log line may quote no more than a short
        // piece of them.
        EXPECT_LT(line.size(), 1000u);

        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), c.text);
        EXPECT_EQ(FilePrefsStore(path).GetInt("fresh", 0), 1);
    }
}

// 18 readable entries and one that is not, the way a store of real progress goes bad.
std::string StoreWithOneBadEntry()
{
    std::string text = "{\"version\": 1, \"entries\": {\n";
    // Level0 holds 100 and Level17 holds 117, the values the test looks up. The doubled braces are
    // single ones after formatting.
    for (int i = 0; i < 18; ++i)
        text += fmt::format("  \"Level{}\": {{\"int\": {}}},\n", i, i + 100);
    // This piece is not passed through fmt::format, so its two closing braces are both real: one
    // ends the entries and one the document.
    return text + "  \"Broken\": {\"int\": \"seven\"}\n}}\n";
}

TEST(FilePrefsStore, BadEntryAndAFullDiskLoseNoProgress)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    const std::string original = StoreWithOneBadEntry();
    WriteFile(path, original);

    LogCapture log;
    {
        // The disk stays full until this run has ended, the last save on quit included.
        std::optional<FileSizeLimit> full;
        // Declared after the limit and so destroyed before it: the destructor's own save still
        // runs against the full disk.
        FilePrefsStore store(path);
        EXPECT_EQ(store.Keys().size(), 18u);
        EXPECT_EQ(store.GetInt("Level17", 0), 117);
        EXPECT_TRUE(log.Contains("\"Broken\""));
        EXPECT_EQ(ReadFile(path), original) << "the original stays until its replacement is written";

        // The limit starts here, once the store has read its file.
        full.emplace(0);
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(ReadFile(path), original);
        // No copy is kept aside either. The original may leave its place just when a complete
        // replacement is ready; otherwise a failed save would leave no store at the path.
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"}));
    }
    // Checked again after the destructor has had its own failed attempt.
    EXPECT_EQ(ReadFile(path), original);

    // The next start reads the same 18 entries again.
    FilePrefsStore store(path);
    EXPECT_EQ(store.Keys().size(), 18u);
    EXPECT_EQ(store.GetInt("Level0", 0), 100);
    // The start above logged the bad entry once more; clearing leaves just the messages of the
    // save.
    log.Clear();
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("prefs.json.corrupt-1"));
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), original);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json", "prefs.json.corrupt-1"}));
    log.Clear();
    const FilePrefsStore reread(path);
    EXPECT_EQ(reread.Keys().size(), 18u);
    EXPECT_EQ(reread.GetInt("Level17", 0), 117);
    EXPECT_EQ(log.Lines().size(), 0u) << "the rewritten store reads cleanly";
}

TEST(FilePrefsStore, StartWithOnlyAKeptAsideCopySaysSo)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // There is no prefs.json, just copies with a gap between them. The warning has to name number
    // 3, the newest, so that the user can find the data.
    WriteFile(folder / "prefs.json.corrupt-1", "first");
    WriteFile(folder / "prefs.json.corrupt-3", "third");
    // This name and the next one almost fit: one has no number after the prefix, the other belongs
    // to a different store. Neither may be taken for a copy of this one.
    WriteFile(folder / "prefs.json.corrupt-x", "not one of ours");
    WriteFile(folder / "other.json.corrupt-9", "another store's");

    LogCapture log;
    FilePrefsStore store(path);
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    const std::string line = log.Texts(LogLevel::Warning).front();
    EXPECT_NE(line.find(path.string()), std::string::npos) << line;
    EXPECT_NE(line.find((folder / "prefs.json.corrupt-3").string()), std::string::npos) << line;
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-3"), "third");
}

// Two stores on one file stand for two processes sharing a data folder: each write needs its own temporary file.
TEST(FilePrefsStore, TwoWritersOfOneFileNeverMeetInATemporaryFile)
{
    TempFolder folder;
    const auto path = folder / "prefs.json";
    // The two stores hold separate entries in memory, so they have nothing but the file in common.
    FilePrefsStore first(path), second(path);
    LogCapture log;
    // Both writer threads add to it, hence the atomic.
    std::atomic<int> failures{0};
    auto writer = [&](FilePrefsStore& store, const std::string& key) {
        for (int round = 0; round < 200; ++round) {
            store.SetInt(key, round);
            // The length grows by 10 each round and ends at 199 * 10 = 1990 in both threads.
            // Whichever store writes last, the expected length is the same, and a mixed or
            // shortened file would not give it.
            store.SetString("shared", std::string(static_cast<size_t>(round) * 10, 'x'));
            if (!store.Save())
                ++failures;
        }
    };
    std::thread a(writer, std::ref(first), "a");
    std::thread b(writer, std::ref(second), "b");
    a.join();
    b.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.json"}));
    const FilePrefsStore reread(path);
    EXPECT_EQ(reread.GetString("shared", "").size(), 1990u) << "the file is one whole store";
}

TEST(FilePrefsStore, FailingSaveIsLoggedOnceUntilItWorksAgainOrTheReasonChanges)
{
    TempFolder folder;
    const auto notAFolder = folder / "data";
    const auto path = PathInsideAFile(folder);

    LogCapture log;
    FilePrefsStore store(path);
    for (int frame = 0; frame < 100; ++frame) {
        // A changed value in each frame makes the store try again each time, so there are 100 real
        // failures behind the single line.
        store.SetInt("frame", frame);
        store.OnFrameEnd();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line for 100 failed saves with the same reason";
    EXPECT_TRUE(log.Contains("cannot create the folder"));

    // Another reason is news.
    std::filesystem::remove(notAFolder);
    {
        // The folder can be made now, so the failure moves on to writing the file, and its message
        // differs from the one before.
        FileSizeLimit full(0);
        for (int frame = 0; frame < 10; ++frame) {
            store.SetInt("frame", frame);
            store.OnFrameEnd();
        }
    }
    // One line for the folder and one for the ten failed writes.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);

    // Working again is news too, and after that a failure is logged again.
    log.Clear();
    store.SetInt("frame", 1000);
    // The first save that succeeds after failures is reported, but not as an error.
    store.OnFrameEnd();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains("works again")) << (log.Lines().empty() ? "" : log.Lines().front().text);
    EXPECT_EQ(FilePrefsStore(path).GetInt("frame", 0), 1000);
    {
        FileSizeLimit full(0);
        store.SetInt("frame", 1001);
        store.OnFrameEnd();
        store.SetInt("frame", 1002);
        store.OnFrameEnd();
    }
    // The reason is the same as in the earlier full disk, yet it is logged again, because the
    // success in between ended that series. The second failing frame then adds nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
