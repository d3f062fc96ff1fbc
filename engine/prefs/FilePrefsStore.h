#pragma once

#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <mutex>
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
// Writes are atomic: the text goes to "<file>.tmp" next to the store, is flushed to disk, renamed over the store
// and the folder is flushed, so a crash leaves either the old or the new file, never half of one. A file that
// cannot be read is kept aside as "<file>.corrupt-<n>" (never overwriting an earlier one) and the store starts
// empty; single entries of the wrong shape are dropped the same way (the file is kept aside, the readable entries
// stay). A missing file is a first run: an empty store. A failed write is logged and the changes stay in memory,
// dirty, for the next save to retry.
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
    void Load();
    // Moves the unreadable file out of the way; false (and logged by the caller) when that failed.
    bool SetAside(std::filesystem::path& asidePath, std::string& error);

    const std::filesystem::path m_Path;
    // Serialises saves; taken before the table's own lock, never after it.
    std::mutex m_SaveMutex;
    // An unreadable file is still in place: it must be moved aside before anything overwrites it.
    bool m_SetAsidePending = false;
};

} // namespace engine
