#pragma once

#include "platform/AnswerThread.h"
#include "platform/PendingAnswers.h"
#include "platform/RemoteConfigService.h"
#include "platform/RemoteConfigStore.h"

#include <mutex>

namespace platform {

// The remote-configuration SDK for tests. Defaults, fetches and activations wait until the test answers them, on
// the thread it picks; real-time updates arrive when the test publishes one. Its store (defaults, active values)
// outlives Restart(), as the vendor's disk cache outlives the app's process.
class FakeRemoteConfigService : public RemoteConfigService {
public:
    // How the test ends a waiting fetch.
    struct FetchAnswer {
        FetchTaskStatus task = FetchTaskStatus::Completed;
        LastFetchStatus status = LastFetchStatus::Success;
        FetchFailureReason reason = FetchFailureReason::Unknown;
        engine::DateTime throttledEndTime;
        // Staged on success.
        RemoteEntries values;

        static FetchAnswer Success(RemoteEntries values);
        static FetchAnswer Throttled(engine::DateTime untilUtc);
        static FetchAnswer Failure(FetchFailureReason reason);
        static FetchAnswer Pending();
    };

    void SetDefaultsAsync(RemoteEntries defaults, std::function<void()> done) override;
    void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done) override;
    FetchInfo Info() const override;
    void ActivateAsync(std::function<void(bool)> done) override;
    std::vector<std::pair<std::string, RemoteValue>> AllValues() const override;
    RemoteValue GetValue(const std::string& key) const override;
    void SetUpdateListener(std::function<void(const ConfigUpdate&)> listener) override;

    // Installs the oldest waiting defaults and answers; false when none wait.
    bool AnswerSetDefaults(AnswerThread thread = AnswerThread::Caller);
    // Ends the oldest waiting fetch; false when none waits. The fetch time of a success is the clock's now.
    bool AnswerFetch(const FetchAnswer& answer, AnswerThread thread = AnswerThread::Caller);
    // Activates what is staged and answers the oldest waiting activation; false when none waits.
    bool AnswerActivate(AnswerThread thread = AnswerThread::Caller);
    // Publishes a change: `values` are staged and the listener hears their keys. False without a listener.
    bool PublishUpdate(const RemoteEntries& values, AnswerThread thread = AnswerThread::Other);
    bool PublishUpdateError(const std::string& errorName, AnswerThread thread = AnswerThread::Other);

    int PendingSetDefaults() const;
    int PendingFetches() const;
    int PendingActivations() const;
    // Calls made since the fake was made (Restart keeps counting).
    int SetDefaultsCalls() const;
    int FetchCalls() const;
    int ListenerRegistrations() const;
    std::vector<int64_t> FetchCacheAges() const;
    // The defaults of the latest SetDefaultsAsync call, answered or not.
    RemoteEntries LastDefaultsRequested() const;

    // Forgets the listener and every waiting call, as a new process of the app finds the SDK; the store stays.
    void Restart();
    RemoteConfigStore& Store() { return m_Store; }

private:
    struct PendingDefaults {
        RemoteEntries defaults;
        std::function<void()> done;
    };

    std::function<void(const ConfigUpdate&)> Listener() const;

    RemoteConfigStore m_Store;
    mutable std::mutex m_Mutex;
    PendingAnswers<PendingDefaults> m_Defaults;
    PendingAnswers<std::function<void(FetchTaskStatus)>> m_Fetches;
    PendingAnswers<std::function<void(bool)>> m_Activations;
    std::function<void(const ConfigUpdate&)> m_Listener;
    int m_SetDefaultsCalls = 0;
    int m_FetchCalls = 0;
    int m_ListenerRegistrations = 0;
    std::vector<int64_t> m_CacheAges;
    RemoteEntries m_LastDefaults;
};

} // namespace platform
