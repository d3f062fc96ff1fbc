#pragma once

#include "engine/json/Json.h"
#include "platform/RemoteConfigService.h"

#include <mutex>

namespace platform {

// The values a remote-configuration service keeps: defaults, active remote values, staged remote values and the
// last fetch's outcome. Both stand-ins keep one; it converts to and from JSON for the local one's file. Safe to use
// from any thread.
class RemoteConfigStore {
public:
    void SetDefaults(RemoteEntries defaults);
    // A successful fetch: `values` are staged (replacing what was staged) and the fetch time is noted.
    void Stage(RemoteEntries values, engine::DateTime fetchTimeUtc);
    // Stages `values` over what is staged already (a real-time update); the keys that differ from the active ones.
    std::vector<std::string> StageUpdate(const RemoteEntries& values);
    void SetInfo(FetchInfo info);
    FetchInfo Info() const;
    // Staged values become the active ones; false when nothing was staged.
    bool Activate();

    std::vector<std::pair<std::string, RemoteValue>> AllValues() const;
    RemoteValue GetValue(const std::string& key) const;
    RemoteEntries Defaults() const;
    RemoteEntries Active() const;

    // What persists across a restart: the defaults, the active values and the fetch time.
    engine::Json ToJson() const;
    // Replaces the store's persisting part; false (the store unchanged) when `json` is not of that shape.
    bool FromJson(const engine::Json& json);

private:
    mutable std::mutex m_Mutex;
    RemoteEntries m_Defaults;
    RemoteEntries m_Active;
    std::optional<RemoteEntries> m_Staged;
    FetchInfo m_Info;
};

} // namespace platform
