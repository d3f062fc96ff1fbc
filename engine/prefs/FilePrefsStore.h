#pragma once

#include "engine/prefs/PrefsStore.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

// The desktop game's store: one JSON file in the user's data folder, read once at construction and written
// whole by Save. The file keeps the kind of every value:
//
//     {
//       "version": 1,
//       "entries": {
//         "Level": {"int": 12},
//         "Volume": {"float": 0.5},
//         "Name": {"text": "abc"}
//       }
//     }
//
// Floats are written in their shortest exact form and read back bit for bit; infinities and NaN, which JSON
// cannot hold as numbers, are written as the texts "inf", "-inf" and "nan".
//
// Writes are atomic: the text goes to a temporary file of its own next to the store ("<file>.tmp-<process>-<n>", so
// two processes or two stores sharing a folder never meet in one), is flushed to disk, renamed over the store and
// the folder is flushed, so a crash leaves either the old or the new file, never half of one.
//
// A file that cannot be read (nested deeper than the JSON reader allows, among others) is logged and the store
// starts empty; single entries of the wrong shape are dropped with the same log line and the readable entries stay.
// Either way the file stays where it is until the first save has written its replacement; only then is it kept
// aside as "<file>.corrupt-<n>" (never overwriting an earlier one), so a save that fails (a full disk) loses
// nothing and the next start reads the same entries again. A missing file is a first run: an empty store, with a
// warning when an earlier unreadable one is kept aside. A failed write is logged and the changes stay in memory,
// dirty, for the next save to retry; the same failure again is not logged again until saving works once more.
class FilePrefsStore final : public PrefsStore {
public:
    static constexpr int FormatVersion = 1;

    // Reads the store at `path`. The folder is created on the first save if it does not exist.
    explicit FilePrefsStore(std::filesystem::path path);
    // Saves what is still dirty, as a last safety net; the engine saves on pause and quit anyway.
    ~FilePrefsStore() override;

    bool Save() override;

    const std::filesystem::path& Path() const { return m_Path; }

    // The file text for `entries`, as Save writes it.
    static std::string Serialize(const PrefsEntries& entries);

private:
    // Which file was found unreadable, so that a file another process has written since is not taken for it.
    struct FileId {
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    void Load();
    // Keeps the unreadable file under a free "<file>.corrupt-<n>" name; called once its replacement is written.
    // A hard link keeps the store in place until the rename; where no link can be made it is renamed. False, with
    // `error`, when neither worked. `asidePath` stays empty when there was nothing (left) to keep.
    bool SetAside(std::filesystem::path& asidePath, std::string& error);
    // A failed save is logged when it is the first, or when its reason differs from the last one.
    void ReportFailure(const std::string& reason, const std::string& message);
    void ReportSuccess();

    const std::filesystem::path m_Path;
    // Serialises saves; taken before the table's own lock, never after it. Guards the fields below.
    std::mutex m_SaveMutex;
    // An unreadable file is still in place: it must be kept aside before anything replaces it.
    bool m_SetAsidePending = false;
    std::optional<FileId> m_Unreadable;
    // Why the last save failed; empty while saving works.
    std::string m_FailureReason;
    int m_UnloggedFailures = 0;
};

} // namespace engine
