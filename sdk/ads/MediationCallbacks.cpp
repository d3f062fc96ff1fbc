/*
 * Turns the mediation SDK's listener calls into main-thread calls to the subscribed handlers. The
 * listener copies an event into a main-thread task, which walks a copy of the one shared
 * subscription list and picks entries by format, or by the lack of one for the initialised event.
 * Bid answers make the same hop but go straight to their own callback, not through the list.
 */
#include "sdk/ads/MediationCallbacks.h"

#include "sdk/core/StatusManager.h"

#include <optional>
#include <vector>

namespace Lumafen {

namespace {

struct Subscription {
    uint64_t id = 0;
    // None: the initialised event.
    std::optional<platform::MediationFormat> format;
    MediationCallbacks::AdHandler onAd;
    MediationCallbacks::InitializedHandler onInitialized;
};

// Never destroyed: the back end and its strategies, which unsubscribe when they go, are statics of other files
// and may be destroyed after this one at exit.
std::vector<Subscription>& Subscriptions()
{
    static auto* subscriptions = new std::vector<Subscription>();
    return *subscriptions;
}
uint64_t g_NextId = 0;

// A copy, so that a handler may subscribe or unsubscribe while the event is handed round.
std::vector<Subscription> Snapshot() { return Subscriptions(); }

void DispatchAd(const platform::MediationEvent& event)
{
    // The temporary copy lives until the loop ends; a handler added during the round first hears
    // the next event.
    for (const auto& subscription : Snapshot())
        if (subscription.format == event.Format && subscription.onAd)
            subscription.onAd(event);
}

void DispatchInitialized(const platform::MediationSdkConfiguration& configuration)
{
    for (const auto& subscription : Snapshot())
        if (!subscription.format && subscription.onInitialized)
            subscription.onInitialized(configuration);
}

class Listener : public platform::MediationListener {
public:
    void OnSdkInitialized(const platform::MediationSdkConfiguration& configuration) override
    {
        // Captured by value, because the task may run after this call has returned and the
        // reference is gone.
        StatusManager::ContinueWithOnMainThread([configuration] { DispatchInitialized(configuration); });
    }
    void OnAdEvent(const platform::MediationEvent& event) override
    {
        StatusManager::ContinueWithOnMainThread([event] { DispatchAd(event); });
    }
};

} // namespace

std::shared_ptr<platform::MediationListener> MediationCallbacks::Listener()
{
    // `class Listener` names the file's own type; the bare name would mean this method.
    static const auto listener = std::make_shared<class Listener>();
    return listener;
}

uint64_t MediationCallbacks::Subscribe(platform::MediationFormat format, AdHandler handler)
{
    // Ids start at 1, so a subscription field still at 0 matches no entry in Unsubscribe.
    Subscriptions().push_back({++g_NextId, format, std::move(handler), nullptr});
    return g_NextId;
}

uint64_t MediationCallbacks::SubscribeInitialized(InitializedHandler handler)
{
    Subscriptions().push_back({++g_NextId, std::nullopt, nullptr, std::move(handler)});
    return g_NextId;
}

void MediationCallbacks::Unsubscribe(uint64_t id)
{
    std::erase_if(Subscriptions(), [id](const Subscription& s) { return s.id == id; });
}

void MediationCallbacks::RequestBid(const platform::BidRequest& request,
                                 std::function<void(const platform::BidResult&)> onResult)
{
    platform::HeaderBiddingSdk::Current()->RequestBid(
        request, [onResult = std::move(onResult)](const platform::BidResult& result) {
            StatusManager::ContinueWithOnMainThread([onResult, result] {
                if (onResult)
                    onResult(result);
            });
        });
}

// The id counter is not reset, so an id from before the clear cannot remove a later subscription.
void MediationCallbacks::ResetProcessState() { Subscriptions().clear(); }

} // namespace Lumafen
