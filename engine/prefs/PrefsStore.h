#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The three kinds a stored preference can hold; the order matches the alternatives of PrefsValue.
enum class PrefsKind { Int = 0, Float = 1, Text = 2 };

using PrefsValue = std::variant<int32_t, float, std::string>;
// Every key with its value, in byte order of the keys.
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

// The key-value table behind the stored preferences: ints, floats and UTF-8 texts under UTF-8 keys, one kind per
// key. Setting a key replaces its value and its kind; reading a missing key or a key of another kind gives the
// default the reader passes. Subclasses decide where the table is kept between runs (Save). Every method is safe
// to call from any thread: the SDK touches the store from vendor callback threads.
//
// The store counts its changes, so that it knows whether it is dirty (changed since the last successful save)
// and whether it changed since the last save attempt (OnFrameEnd). Setting a key to the value it already holds is
// not a change.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    void SetInt(std::string_view key, int32_t value);
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetString(std::string_view key, std::string_view value);

    // Whether the key holds a value of any kind.
    bool HasKey(std::string_view key) const;
    // The kind the key holds; nothing when the key is missing.
    std::optional<PrefsKind> KindOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // All keys in byte order; for tests and debugging.
    std::vector<std::string> Keys() const;
    // A copy of the whole table.
    PrefsEntries Entries() const;

    // Whether something changed since the last successful save.
    bool IsDirty() const;
    // Writes the table out if it is dirty. False when the write failed; the changes then stay in memory, still
    // dirty, so a later save retries.
    virtual bool Save() = 0;
    // Called by the frame loop once per frame: saves when something changed since the last save attempt. After a
    // failed write it waits for the next change (or an explicit Save) instead of retrying every frame.
    void OnFrameEnd();

protected:
    PrefsStore() = default;

    struct Snapshot {
        PrefsEntries entries;
        uint64_t revision = 0;
    };
    // For Save: a copy of the table when it is dirty (nothing otherwise), noted as the latest attempt.
    std::optional<Snapshot> BeginSave();
    // For Save: the snapshot of `revision` reached its destination. Later changes keep the store dirty.
    void EndSave(uint64_t revision);
    // Replaces the whole table, e.g. with what was loaded; `dirty` says whether it still has to be written.
    void ResetEntries(PrefsEntries entries, bool dirty);

private:
    void Put(std::string_view key, PrefsValue value);

    mutable std::mutex m_Mutex;
    PrefsEntries m_Entries;
    uint64_t m_Revision = 0;
    uint64_t m_SavedRevision = 0;
    uint64_t m_AttemptedRevision = 0;
};

} // namespace engine
