#pragma once

#include "platform/RemoteConfigService.h"
#include "platform/RemoteConfigStore.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace platform {

// The remote-configuration SDK for the desktop game. The "server" is a JSON object in the data folder,
// "remote_config.json", that a person can edit: each member is a key, its value a text, a number, a boolean, or
// any other JSON (kept as its compact text). A fetch reads it; a file that does not parse is logged and ignored
// (the fetch fails and the active values stay). Defaults and activated values are kept in
// "remote_config_state.json" beside it, so they outlive the process. Answers arrive on the main thread on the next
// frame, and only while the service is still installed (make it with std::make_shared); there are no real-time
// updates.
class LocalRemoteConfigService : public RemoteConfigService,
                                 public std::enable_shared_from_this<LocalRemoteConfigService> {
public:
    static constexpr const char* kValuesFile = "remote_config.json";
    static constexpr const char* kStateFile = "remote_config_state.json";

    // `folder` empty: the data folder.
    explicit LocalRemoteConfigService(std::filesystem::path folder = {});

    void SetDefaultsAsync(RemoteEntries defaults, std::function<void()> done) override;
    void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) override;
    FetchInfo Info() const override { return m_Store.Info(); }
    void ActivateAsync(std::function<void(bool)> done) override;
    std::vector<std::pair<std::string, RemoteValue>> AllValues() const override { return m_Store.AllValues(); }
    RemoteValue GetValue(const std::string& key) const override { return m_Store.GetValue(key); }
    void SetUpdateListener(std::function<void(const ConfigUpdate&)> listener) override;

    std::filesystem::path ValuesPath() const { return m_Folder / kValuesFile; }
    std::filesystem::path StatePath() const { return m_Folder / kStateFile; }

private:
    void LoadState();
    void SaveState();
    // The server's answer; false when the file does not parse.
    bool ReadValues(RemoteEntries& values) const;

    std::filesystem::path m_Folder;
    RemoteConfigStore m_Store;
    std::mutex m_SaveMutex;
    std::function<void(const ConfigUpdate&)> m_Listener;
};

} // namespace platform
