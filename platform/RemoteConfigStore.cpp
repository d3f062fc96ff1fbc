/*
 * Keeps configuration values in three lists: defaults, active and staged. Fetched values and
 * real-time updates wait in the staged list until Activate moves them into the active one; reads
 * try the active list, then the defaults, and do not see staged values. One mutex guards all of
 * this state. It is not recursive, so the public methods share the free helpers above them rather
 * than calling one another.
 */
#include "platform/RemoteConfigStore.h"

#include <algorithm>

namespace platform {

namespace {

// The result points into `entries` and is valid only until that list changes, so callers use it
// while holding the store's lock.
const std::string* Find(const RemoteEntries& entries, std::string_view key)
{
    for (const auto& [k, v] : entries)
        if (k == key)
            return &v;
    return nullptr;
}

// Overwriting in place keeps a known key at its position; a new key goes to the end.
void Put(RemoteEntries& entries, const std::string& key, const std::string& value)
{
    for (auto& [k, v] : entries)
        if (k == key) {
            v = value;
            return;
        }
    entries.emplace_back(key, value);
}

engine::Json EntriesJson(const RemoteEntries& entries)
{
    engine::Json object = engine::Json::object();
    for (const auto& [k, v] : entries)
        object[k] = v;
    return object;
}

// On failure `out` may be left partly filled, which is why FromJson reads into locals.
bool ReadEntries(const engine::Json& json, RemoteEntries& out)
{
    if (!json.is_object())
        return false;
    out.clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_string())
            return false;
        out.emplace_back(it.key(), it.value().get<std::string>());
    }
    return true;
}

} // namespace

void RemoteConfigStore::SetDefaults(RemoteEntries defaults)
{
    std::lock_guard lock(m_Mutex);
    m_Defaults = std::move(defaults);
}

void RemoteConfigStore::Stage(RemoteEntries values, engine::DateTime fetchTimeUtc)
{
    std::lock_guard lock(m_Mutex);
    m_Staged = std::move(values);
    m_Info.lastFetchStatus = LastFetchStatus::Success;
    m_Info.lastFetchFailureReason = FetchFailureReason::Unknown;
    // throttledEndTime is left as it was; only SetInfo and FromJson touch it.
    m_Info.fetchTime = fetchTimeUtc;
}

std::vector<std::string> RemoteConfigStore::StageUpdate(const RemoteEntries& values)
{
    std::lock_guard lock(m_Mutex);
    // An update names only some keys, so it is laid over a copy of the active ones. With a=1, b=2
    // active and an update b=3, the staged list becomes a=1, b=3 and only b is reported; starting
    // from an empty list would lose a on Activate.
    if (!m_Staged)
        m_Staged = m_Active;
    std::vector<std::string> changed;
    for (const auto& [key, value] : values) {
        const std::string* active = Find(m_Active, key);
        if (!active || *active != value)
            changed.push_back(key);
        Put(*m_Staged, key, value);
    }
    return changed;
}

void RemoteConfigStore::SetInfo(FetchInfo info)
{
    std::lock_guard lock(m_Mutex);
    m_Info = info;
}

FetchInfo RemoteConfigStore::Info() const
{
    std::lock_guard lock(m_Mutex);
    return m_Info;
}

bool RemoteConfigStore::Activate()
{
    std::lock_guard lock(m_Mutex);
    // A staged list that is empty still counts as staged: activating it clears the active values
    // and returns true.
    if (!m_Staged)
        return false;
    m_Active = std::move(*m_Staged);
    // Moving out of the list does not empty the optional; without the reset a second Activate
    // would install the moved-from list.
    m_Staged.reset();
    return true;
}

std::vector<std::pair<std::string, RemoteValue>> RemoteConfigStore::AllValues() const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::pair<std::string, RemoteValue>> all;
    // Default keys come first, each with its active value if it has one, then the keys found only
    // among the active values. Defaults a=1, b=2 with active b=5, c=7 give a=1 (Default), b=5
    // (Remote), c=7 (Remote).
    for (const auto& [key, value] : m_Defaults) {
        const std::string* remote = Find(m_Active, key);
        all.emplace_back(key, remote ? RemoteValue(*remote, RemoteValueSource::Remote)
                                     : RemoteValue(value, RemoteValueSource::Default));
    }
    for (const auto& [key, value] : m_Active)
        if (!Find(m_Defaults, key))
            all.emplace_back(key, RemoteValue(value, RemoteValueSource::Remote));
    return all;
}

RemoteValue RemoteConfigStore::GetValue(const std::string& key) const
{
    std::lock_guard lock(m_Mutex);
    if (const std::string* remote = Find(m_Active, key))
        return RemoteValue(*remote, RemoteValueSource::Remote);
    if (const std::string* value = Find(m_Defaults, key))
        return RemoteValue(*value, RemoteValueSource::Default);
    return {};
}

RemoteEntries RemoteConfigStore::Defaults() const
{
    std::lock_guard lock(m_Mutex);
    return m_Defaults;
}

RemoteEntries RemoteConfigStore::Active() const
{
    std::lock_guard lock(m_Mutex);
    return m_Active;
}

engine::Json RemoteConfigStore::ToJson() const
{
    std::lock_guard lock(m_Mutex);
    engine::Json json = engine::Json::object();
    json["defaults"] = EntriesJson(m_Defaults);
    json["active"] = EntriesJson(m_Active);
    json["fetchTimeTicks"] = m_Info.fetchTime.Ticks();
    return json;
}

bool RemoteConfigStore::FromJson(const engine::Json& json)
{
    RemoteEntries defaults, active;
    if (!json.is_object() || !ReadEntries(json.value("defaults", engine::Json::object()), defaults)
        || !ReadEntries(json.value("active", engine::Json::object()), active))
        return false;
    // A missing member reads as empty or 0; one of the wrong type fails the load before any field
    // has changed.
    const engine::Json ticks = json.value("fetchTimeTicks", engine::Json(0));
    if (!ticks.is_number_integer())
        return false;
    std::lock_guard lock(m_Mutex);
    m_Defaults = std::move(defaults);
    m_Active = std::move(active);
    m_Staged.reset();
    // The status goes back to Pending and staged values are dropped, since neither is part of the
    // JSON.
    m_Info = FetchInfo{};
    m_Info.fetchTime = engine::DateTime(ticks.get<int64_t>(), engine::DateTimeKind::Utc);
    return true;
}

} // namespace platform
