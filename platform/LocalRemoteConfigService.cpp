/*
 * Serves remote config values from a JSON file in a local folder. FetchAsync reads the values file
 * and stages the result in m_Store, and ActivateAsync then asks the store to activate and saves
 * the state if it did. SetDefaultsAsync saves as well, and the constructor reads the saved state
 * back. Completion callbacks are posted to the main thread.
 */
#include "platform/LocalRemoteConfigService.h"

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/AtomicFile.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Strings lose their JSON quotes and booleans become "true" or "false"; other values keep their
// JSON text, so the number 5 becomes "5".
std::string ValueText(const engine::Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return engine::DumpJson(value);
}

} // namespace

LocalRemoteConfigService::LocalRemoteConfigService(std::filesystem::path folder)
    : m_Folder(folder.empty() ? std::filesystem::path(engine::Application::PersistentDataPath()) : std::move(folder))
{
    LoadState();
}

void LocalRemoteConfigService::LoadState()
{
    std::error_code ec;
    // A missing state file is a normal first start and logs nothing. With the error code, a failed
    // check does not throw and also counts as missing.
    if (!std::filesystem::exists(StatePath(), ec))
        return;
    const auto text = ReadFile(StatePath());
    const auto parsed = text ? engine::ParseJson(*text) : engine::JsonParseResult{};
    // The parse result is tested first because the value may only be dereferenced after a
    // successful parse.
    if (!parsed || !m_Store.FromJson(*parsed.value))
        engine::Log::Error("Remote config state {} cannot be read ({}); starting without stored values",
                           StatePath().string(), parsed ? "not of the expected shape" : parsed.error);
}

void LocalRemoteConfigService::SaveState()
{
    // The JSON is built while the lock is held, so saves run one at a time and an older snapshot
    // cannot overwrite a newer one.
    std::lock_guard lock(m_SaveMutex);
    std::string error;
    if (!engine::WriteFileAtomically(StatePath(), engine::DumpJson(m_Store.ToJson(), 2) + "\n", error))
        engine::Log::Error("Remote config state cannot be saved: {}", error);
}

bool LocalRemoteConfigService::ReadValues(RemoteEntries& values) const
{
    // Clearing first means a failed read leaves no old entries behind. False means a file is there
    // but cannot be used, while a missing file is a successful fetch of no values.
    values.clear();
    std::error_code ec;
    if (!std::filesystem::exists(ValuesPath(), ec))
        return true; // no file: the server sets nothing
    const auto text = ReadFile(ValuesPath());
    if (!text) {
        engine::Log::Error("Remote config file {} cannot be opened; it is ignored", ValuesPath().string());
        return false;
    }
    const auto parsed = engine::ParseJson(*text);
    if (!parsed) {
        engine::Log::Error("Remote config file {} does not parse ({}); it is ignored", ValuesPath().string(),
                           parsed.error);
        return false;
    }
    if (!parsed.value->is_object()) {
        engine::Log::Error("Remote config file {} holds no JSON object; it is ignored", ValuesPath().string());
        return false;
    }
    for (auto it = parsed.value->begin(); it != parsed.value->end(); ++it)
        values.emplace_back(it.key(), ValueText(it.value()));
    return true;
}

void LocalRemoteConfigService::SetDefaultsAsync(RemoteEntries defaults, std::function<void()> done)
{
    // The defaults are stored and saved before this returns; only the callback waits.
    m_Store.SetDefaults(std::move(defaults));
    SaveState();
    engine::MainThread::Post([done = std::move(done)] {
        if (done)
            done();
    });
}

void LocalRemoteConfigService::FetchAsync(int64_t /*cacheExpirationSeconds*/, std::function<void(FetchTaskStatus)> done)
{
    // The posted action does not keep the service alive: if it is destroyed first, nothing is
    // fetched and `done` is not called. ActivateAsync does the same.
    engine::MainThread::Post([weak = weak_from_this(), done = std::move(done)] {
        const auto self = weak.lock();
        if (!self)
            return;
        RemoteEntries values;
        FetchTaskStatus task = FetchTaskStatus::Completed;
        if (self->ReadValues(values)) {
            // Staging writes nothing to disk; the state file waits for the next save.
            self->m_Store.Stage(std::move(values), engine::Clock::UtcNow());
        } else {
            // The current info is copied and only the status and reason are changed, so its other
            // fields survive a failed fetch.
            FetchInfo info = self->m_Store.Info();
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.lastFetchFailureReason = FetchFailureReason::Error;
            self->m_Store.SetInfo(info);
            task = FetchTaskStatus::Faulted;
        }
        if (done)
            done(task);
    });
}

void LocalRemoteConfigService::ActivateAsync(std::function<void(bool)> done)
{
    engine::MainThread::Post([weak = weak_from_this(), done = std::move(done)] {
        const auto self = weak.lock();
        if (!self)
            return;
        const bool activated = self->m_Store.Activate();
        // Without an activation there is nothing new to save, but `done` is still told false.
        if (activated)
            self->SaveState();
        if (done)
            done(activated);
    });
}

void LocalRemoteConfigService::SetUpdateListener(std::function<void(const ConfigUpdate&)> listener)
{
    m_Listener = std::move(listener);
}

} // namespace platform
