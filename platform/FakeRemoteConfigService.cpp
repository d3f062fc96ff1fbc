/*
 * Splits each asynchronous call into a request, which is queued, and an answer, which the test
 * triggers and which updates the store before running the callback. Defaults, fetches and
 * activations have separate queues, so the test may mix the kinds in any order, but within one
 * kind the oldest goes first. Fetched values take two steps: AnswerFetch stages them and
 * AnswerActivate makes them active. The mutex covers the listener, the counters and the recorded
 * arguments, and isn't held while a callback runs.
 */
#include "platform/FakeRemoteConfigService.h"

#include "engine/app/Clock.h"

namespace platform {

FakeRemoteConfigService::FetchAnswer FakeRemoteConfigService::FetchAnswer::Success(RemoteEntries values)
{
    // A default FetchAnswer already describes a completed, successful fetch, so only the values
    // need filling in.
    FetchAnswer answer;
    answer.values = std::move(values);
    return answer;
}

FakeRemoteConfigService::FetchAnswer FakeRemoteConfigService::FetchAnswer::Throttled(engine::DateTime untilUtc)
{
    // Builds on Failure, so the task is Faulted here too; the reason and the end time set it
    // apart.
    FetchAnswer answer = Failure(FetchFailureReason::Throttled);
    answer.throttledEndTime = untilUtc;
    return answer;
}

FakeRemoteConfigService::FetchAnswer FakeRemoteConfigService::FetchAnswer::Failure(FetchFailureReason reason)
{
    FetchAnswer answer;
    answer.task = FetchTaskStatus::Faulted;
    answer.status = LastFetchStatus::Failure;
    answer.reason = reason;
    return answer;
}

FakeRemoteConfigService::FetchAnswer FakeRemoteConfigService::FetchAnswer::Pending()
{
    FetchAnswer answer;
    // The task stays Completed, so the callback reports completion although nothing was staged.
    answer.status = LastFetchStatus::Pending;
    return answer;
}

void FakeRemoteConfigService::SetDefaultsAsync(RemoteEntries defaults, std::function<void()> done)
{
    {
        std::lock_guard lock(m_Mutex);
        ++m_SetDefaultsCalls;
        // Copied here because the Push below moves the defaults away.
        m_LastDefaults = defaults;
    }
    m_Defaults.Push({std::move(defaults), std::move(done)});
}

void FakeRemoteConfigService::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(FetchTaskStatus)> done)
{
    {
        std::lock_guard lock(m_Mutex);
        ++m_FetchCalls;
        m_CacheAges.push_back(cacheExpirationSeconds);
    }
    m_Fetches.Push(std::move(done));
}

FetchInfo FakeRemoteConfigService::Info() const { return m_Store.Info(); }

void FakeRemoteConfigService::ActivateAsync(std::function<void(bool)> done)
{
    m_Activations.Push(std::move(done));
}

std::vector<std::pair<std::string, RemoteValue>> FakeRemoteConfigService::AllValues() const
{
    return m_Store.AllValues();
}

RemoteValue FakeRemoteConfigService::GetValue(const std::string& key) const { return m_Store.GetValue(key); }

void FakeRemoteConfigService::SetUpdateListener(std::function<void(const ConfigUpdate&)> listener)
{
    std::lock_guard lock(m_Mutex);
    ++m_ListenerRegistrations;
    m_Listener = std::move(listener);
}

bool FakeRemoteConfigService::AnswerSetDefaults(AnswerThread thread)
{
    auto pending = m_Defaults.TakeOldest();
    if (!pending)
        return false;
    m_Store.SetDefaults(std::move(pending->defaults));
    RunOn(thread, [&] {
        if (pending->done)
            pending->done();
    });
    return true;
}

bool FakeRemoteConfigService::AnswerFetch(const FetchAnswer& answer, AnswerThread thread)
{
    auto done = m_Fetches.TakeOldest();
    if (!done)
        return false;
    // Staging depends on the status alone, while the callback gets the task, so a test can combine
    // the two freely.
    if (answer.status == LastFetchStatus::Success) {
        m_Store.Stage(answer.values, engine::Clock::UtcNow());
    } else {
        // Starts from the current info so that fields not set here keep their values. The end time
        // is overwritten each time: a plain failure after a throttled one puts back the default
        // DateTime.
        FetchInfo info = m_Store.Info();
        info.lastFetchStatus = answer.status;
        info.lastFetchFailureReason = answer.reason;
        info.throttledEndTime = answer.throttledEndTime;
        m_Store.SetInfo(info);
    }
    RunOn(thread, [&] {
        if (*done)
            (*done)(answer.task);
    });
    return true;
}

bool FakeRemoteConfigService::AnswerActivate(AnswerThread thread)
{
    auto done = m_Activations.TakeOldest();
    if (!done)
        return false;
    // Runs at the answer, not at the request, so values staged while the activation waited become
    // active too.
    const bool activated = m_Store.Activate();
    RunOn(thread, [&] {
        if (*done)
            (*done)(activated);
    });
    return true;
}

bool FakeRemoteConfigService::PublishUpdate(const RemoteEntries& values, AnswerThread thread)
{
    // Checked first, so without a listener nothing is staged.
    const auto listener = Listener();
    if (!listener)
        return false;
    ConfigUpdate update;
    // Staged before the listener is told, so an activation it asks for can include them once
    // answered.
    m_Store.StageUpdate(values);
    // Reports each key given, without comparing its value to the one already in the store.
    for (const auto& entry : values)
        update.updatedKeys.push_back(entry.first);
    RunOn(thread, [&] { listener(update); });
    return true;
}

bool FakeRemoteConfigService::PublishUpdateError(const std::string& errorName, AnswerThread thread)
{
    const auto listener = Listener();
    if (!listener)
        return false;
    // Names no keys and leaves the store alone, so the listener hears just the error.
    ConfigUpdate update;
    update.error = errorName;
    RunOn(thread, [&] { listener(update); });
    return true;
}

std::function<void(const ConfigUpdate&)> FakeRemoteConfigService::Listener() const
{
    std::lock_guard lock(m_Mutex);
    return m_Listener;
}

int FakeRemoteConfigService::PendingSetDefaults() const { return m_Defaults.Count(); }

// Falls with each answer, while FetchCalls doesn't: after three fetches and one answer they give 2
// and 3.
int FakeRemoteConfigService::PendingFetches() const { return m_Fetches.Count(); }

int FakeRemoteConfigService::PendingActivations() const { return m_Activations.Count(); }

int FakeRemoteConfigService::SetDefaultsCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_SetDefaultsCalls;
}

int FakeRemoteConfigService::FetchCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_FetchCalls;
}

int FakeRemoteConfigService::ListenerRegistrations() const
{
    std::lock_guard lock(m_Mutex);
    return m_ListenerRegistrations;
}

std::vector<int64_t> FakeRemoteConfigService::FetchCacheAges() const
{
    std::lock_guard lock(m_Mutex);
    return m_CacheAges;
}

RemoteEntries FakeRemoteConfigService::LastDefaultsRequested() const
{
    std::lock_guard lock(m_Mutex);
    return m_LastDefaults;
}

// The cache ages and the last requested defaults are kept as well, so a test can compare calls
// from before and after a restart.
void FakeRemoteConfigService::Restart()
{
    m_Defaults.Clear();
    m_Fetches.Clear();
    m_Activations.Clear();
    std::lock_guard lock(m_Mutex);
    m_Listener = nullptr;
}

} // namespace platform
