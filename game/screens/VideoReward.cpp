/*
 * Puts two layers around the ad request. VideoReward lets the result through once, and
 * VideoRequest adds a flag that tells whether an answer is still awaited. In both, Request is
 * RequestSilently plus a toast on failure.
 */
#include "game/screens/VideoReward.h"

#include "game/screens/Toast.h"
#include "sdk/ads/AdManager.h"

#include <memory>

namespace game {

bool VideoReward::Request(const std::string& placement, const Lumafen::RewardList& rewards,
                          std::function<void(bool earned)> onResult, const std::string& noVideoMessage)
{
    if (RequestSilently(placement, rewards, std::move(onResult)))
        return true;
    Toast::Message(noVideoMessage);
    return false;
}

bool VideoReward::RequestSilently(const std::string& placement, const Lumafen::RewardList& rewards,
                                  std::function<void(bool earned)> onResult)
{
    // Shared because a std::function can be copied: a plain captured bool would be separate in
    // each copy, and each could answer once.
    auto answered = std::make_shared<bool>(false);
    auto handler = [answered, onResult = std::move(onResult)](bool earned) {
        if (*answered)
            return;
        *answered = true;
        if (onResult)
            onResult(earned);
    };
    return Lumafen::AdManager::ShowRewardedAd(placement, rewards, nullptr, std::move(handler));
}

bool VideoRequest::Request(const std::string& placement, const Lumafen::RewardList& rewards,
                           std::function<void(bool earned)> onResult, const std::string& noVideoMessage)
{
    if (RequestSilently(placement, rewards, std::move(onResult)))
        return true;
    Toast::Message(noVideoMessage);
    return false;
}

// Does not test IsOut() itself; the caller does that before asking.
bool VideoRequest::RequestSilently(const std::string& placement, const Lumafen::RewardList& rewards,
                                   std::function<void(bool earned)> onResult)
{
    // Set before the request: a back end may answer inside it.
    *m_Out = true;
    // Captures the shared flag and not `this`, so the handler can outlive this object.
    const bool shown = VideoReward::RequestSilently(placement, rewards,
                                                    [out = m_Out, onResult = std::move(onResult)](bool earned) {
                                                        *out = false;
                                                        // The flag is already cleared here, so the callback
                                                        // may ask for another video.
                                                        if (onResult)
                                                            onResult(earned);
                                                    });
    // With no video coming, the handler won't clear the flag, so it is cleared here.
    if (!shown)
        *m_Out = false;
    return shown;
}

} // namespace game
