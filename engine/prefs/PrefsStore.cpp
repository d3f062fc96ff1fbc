/*
 * Keeps a typed key-value table under one mutex and tracks by revision numbers what still has to
 * be written. Each real change raises m_Revision; m_SavedRevision and m_AttemptedRevision trail
 * behind it. A save takes a copy through BeginSave, writes it with the mutex free, and reports
 * success through EndSave. Changes made during the write get a higher revision, so they leave the
 * store dirty.
 */
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {
// Floats compare by their bits, so that storing -0 over 0 (or one NaN over another) counts as a change.
bool SameValue(const PrefsValue& a, const PrefsValue& b)
{
    // The kinds have to match first: the std::get on b below would throw if b held no float.
    if (a.index() != b.index())
        return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}
} // namespace

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return defaultValue;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::SetInt(std::string_view key, int32_t value)
{
    Put(key, value);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

void PrefsStore::SetFloat(std::string_view key, float value)
{
    Put(key, value);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void PrefsStore::SetString(std::string_view key, std::string_view value)
{
    Put(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const
{
    std::lock_guard lock(m_Mutex);
    return m_Entries.find(key) != m_Entries.end();
}

std::optional<PrefsKind> PrefsStore::KindOf(std::string_view key) const
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return std::nullopt;
    return static_cast<PrefsKind>(it->second.index());
}

void PrefsStore::DeleteKey(std::string_view key)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end())
        return;
    m_Entries.erase(it);
    ++m_Revision;
}

void PrefsStore::DeleteAll()
{
    std::lock_guard lock(m_Mutex);
    if (m_Entries.empty())
        return;
    m_Entries.clear();
    ++m_Revision;
}

std::vector<std::string> PrefsStore::Keys() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> keys;
    keys.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        keys.push_back(entry.first);
    return keys;
}

PrefsEntries PrefsStore::Entries() const
{
    std::lock_guard lock(m_Mutex);
    return m_Entries;
}

bool PrefsStore::IsDirty() const
{
    std::lock_guard lock(m_Mutex);
    return m_Revision != m_SavedRevision;
}

void PrefsStore::OnFrameEnd()
{
    {
        // The lock ends with this block because Save locks m_Mutex again through BeginSave, and a
        // std::mutex locked twice by one thread deadlocks.
        std::lock_guard lock(m_Mutex);
        if (m_Revision == m_AttemptedRevision)
            return;
    }
    Save();
}

std::optional<PrefsStore::Snapshot> PrefsStore::BeginSave()
{
    std::lock_guard lock(m_Mutex);
    // Noted before the outcome is known, so a failed write does not make OnFrameEnd try again
    // until the next change.
    m_AttemptedRevision = m_Revision;
    if (m_Revision == m_SavedRevision)
        return std::nullopt;
    return Snapshot{m_Entries, m_Revision};
}

void PrefsStore::EndSave(uint64_t revision)
{
    std::lock_guard lock(m_Mutex);
    // Overlapping saves may finish out of order: if revision 7 is reported before revision 5, the
    // maximum keeps 7 instead of falling back.
    m_SavedRevision = std::max(m_SavedRevision, revision);
}

void PrefsStore::ResetEntries(PrefsEntries entries, bool dirty)
{
    std::lock_guard lock(m_Mutex);
    m_Entries = std::move(entries);
    // Counts as a change even when the new table equals the old one; a clean reset then moves both
    // other marks up to it.
    ++m_Revision;
    if (!dirty)
        m_SavedRevision = m_AttemptedRevision = m_Revision;
}

void PrefsStore::Put(std::string_view key, PrefsValue value)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(key);
    if (it == m_Entries.end()) {
        m_Entries.emplace(std::string(key), std::move(value));
    } else {
        // Returning before the increment keeps an unchanged value from causing a save at the
        // frame's end.
        if (SameValue(it->second, value))
            return;
        it->second = std::move(value);
    }
    ++m_Revision;
}

} // namespace engine
