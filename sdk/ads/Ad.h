#pragma once

#include "engine/core/DateTime.h"
#include "sdk/ads/AdEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Lumafen {

// The base of every ad format. It makes the request key that ties a request to its fill and its impression in
// analytics, remembers fill and show times per unit, and carries the application-resume event that the
// full-screen formats listen to. It also keeps the close times of interstitial and app-open ads, which the back
// end reads for frequency capping. Each format lives for the process; main thread only.
class Ad {
public:
    Ad();
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    // A fresh request key: the MD5 of the time in milliseconds, the package identifier and a random number below
    // 1000, as 32 upper-case hexadecimal digits.
    static std::string NewRequestKey();
    // A new `requestKey` (32 upper-case hexadecimal digits); with a unit, also that unit's latest key.
    void GenerateReqeustKey(const std::string& adUnitId);
    // The unit filled now.
    void CacheFilledTime(const std::string& adUnitId);
    // The unit's ad goes on screen: its fill time, and its request key when one is known, become the showing ones.
    void ShowAd(const std::string& adUnitId);
    // Nothing is on screen any more; with a unit, its key and fill time are forgotten too.
    void ClearShowedReqeustKey(const std::string& adUnitId);
    // Milliseconds between now and the showing ad's fill, saturating at the 32-bit limit.
    int GetStorageTime() const;
    // Milliseconds between now and the start of the show, saturating at the 32-bit limit.
    int GetImpressionTime() const;

    // Raises the resume event; the pause hook calls it when the application comes back to the foreground.
    static void OnApplicationResume();
    // The application came back from the background. Subscribing also connects the pause hook to it.
    static AdEvent<>& ApplicationResumeEvent();

    // When the last interstitial or app-open ad closed (local time; the minimum date-time at start), and per
    // placement when an interstitial of that placement last closed. The back end's capping reads them.
    static inline engine::DateTime AdHiddenTime{};
    static inline std::map<std::string, engine::DateTime> AdHiddenTimeDict;
    // Sets the last-hidden time to now and, for a non-empty placement, that placement's hidden time.
    static void MarkAdHidden(const std::string& placement);
    // Sets only the last-hidden time to now.
    static void MarkLastAdHidden();

    // Forgets the resume subscribers and the close times (a simulated restart in tests).
    static void ResetProcessState();

    std::string baseAdId;
    std::string amazonSlotId;
    std::map<std::string, std::string> requestKeyDict;
    std::map<std::string, engine::DateTime> filledTimeDict;
    std::string requestKey;
    // Empty when nothing is shown.
    std::string showingRequestKey;
    engine::DateTime showingFilledTime{};
    engine::DateTime showingTime{};

protected:
    // Wraps a step that runs later (a delayed call, a post) so that it does nothing once this format is gone.
    std::function<void()> WhileAlive(std::function<void()> step) const;
    // Reads as expired once this format is gone; for later steps that take arguments.
    std::weak_ptr<bool> Lifetime() const { return m_Alive; }
    // Subscribes `handler` to the resume event for the life of this format.
    void SubscribeApplicationResume(std::function<void()> handler);

private:
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    uint64_t m_ResumeSubscription = 0;
};

} // namespace Lumafen
