#pragma once

#include "platform/HeaderBiddingSdk.h"
#include "platform/MediationSdk.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Lumafen {

// The SDK's side of the mediation SDK's events: the one listener handed to the mediation SDK. Every event is posted
// to the main thread (StatusManager::ContinueWithOnMainThread) and there handed to the handlers subscribed to its
// format, in subscription order. Static; subscriptions live for the process.
class MediationCallbacks {
public:
    MediationCallbacks() = delete;

    using AdHandler = std::function<void(const platform::MediationEvent&)>;
    using InitializedHandler = std::function<void(const platform::MediationSdkConfiguration&)>;

    // The listener to install on the mediation SDK (the same object every time).
    static std::shared_ptr<platform::MediationListener> Listener();
    // Returns an id for Unsubscribe.
    static uint64_t Subscribe(platform::MediationFormat format, AdHandler handler);
    static uint64_t SubscribeInitialized(InitializedHandler handler);
    static void Unsubscribe(uint64_t id);

    // Sends a pre-bid and hands its answer to `onResult` on the main thread.
    static void RequestBid(const platform::BidRequest& request, std::function<void(const platform::BidResult&)> onResult);

    // Drops every subscription (a simulated restart in tests).
    static void ResetProcessState();
};

} // namespace Lumafen
