#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Where a configuration value came from: nowhere (the key is unknown), the installed defaults, or the server.
enum class RemoteValueSource { Static, Default, Remote };

// One configuration value as the service holds it: text. The typed reads throw std::invalid_argument when the text
// does not convert; empty text reads as false, 0 and 0.0.
class RemoteValue {
public:
    RemoteValue() = default;
    RemoteValue(std::string text, RemoteValueSource source) : m_Text(std::move(text)), m_Source(source) {}

    const std::string& StringValue() const { return m_Text; }
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", in any case.
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    RemoteValueSource Source() const { return m_Source; }

    bool operator==(const RemoteValue&) const = default;

private:
    std::string m_Text;
    RemoteValueSource m_Source = RemoteValueSource::Static;
};

// How a fetch task ended, and what the service then says of its last fetch.
enum class FetchTaskStatus { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Invalid, Throttled, Error };

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    // UTC; when the server lets the next fetch through.
    engine::DateTime throttledEndTime;
    // UTC; the last successful fetch.
    engine::DateTime fetchTime;

    bool operator==(const FetchInfo&) const = default;
};

// Keys and texts in order.
using RemoteEntries = std::vector<std::pair<std::string, std::string>>;

// A real-time update published by the server: the keys that changed (their values are staged, not yet active), or
// the name of the error that broke the listening.
struct ConfigUpdate {
    std::vector<std::string> updatedKeys;
    std::optional<std::string> error;
};

// The analytics vendor's remote-configuration SDK. Values are the activated remote ones, else the installed
// defaults. Activated values and the last defaults persist across a restart of the app.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // Installs `defaults` in place of the last ones; `done` is called once, later, on the main thread.
    virtual void SetDefaultsAsync(RemoteEntries defaults, std::function<void()> done) = 0;
    // Fetches from the server into the staged values, accepting a cached answer no older than `cacheExpirationSeconds`;
    // `done` is called once, later, on the main thread. Info() then tells how it went.
    virtual void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the staged values the active ones; `done` (whether anything was staged) is called once, later, on the
    // main thread. May be started from any thread.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    // Every key with a default or an active value, with its value.
    virtual std::vector<std::pair<std::string, RemoteValue>> AllValues() const = 0;
    // The value of `key`; a Static, empty value when the key is unknown.
    virtual RemoteValue GetValue(const std::string& key) const = 0;
    // The listener is called on a thread of the vendor's whenever the server publishes a change; setting one
    // replaces the last.
    virtual void SetUpdateListener(std::function<void(const ConfigUpdate&)> listener) = 0;

    // The installed implementation; a FakeRemoteConfigService until one is set.
    static std::shared_ptr<RemoteConfigService> Current();
    static void SetCurrent(std::shared_ptr<RemoteConfigService> service);
};

std::string_view FetchFailureReasonName(FetchFailureReason reason);

} // namespace platform
