#pragma once

#include "sdk/ads/AdsImpl.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// The rewarded-video request the reward dialogs share. The result handler holds everything the grant needs by
// value, so a video earned after its dialog has closed (or while it closes) is still credited, and it runs at most
// once. Main thread only.
struct VideoReward {
    static constexpr const char* NoVideoMessage = "No video is available";

    // Asks the ads facade for a video of `placement` offering `rewards`; `onResult` gets the earned flag once.
    // False when no video will be shown: the toast `noVideoMessage` is shown and `onResult` never runs.
    static bool Request(const std::string& placement, const Lumafen::RewardList& rewards,
                        std::function<void(bool earned)> onResult, const std::string& noVideoMessage = NoVideoMessage);
    // The same without the toast, for callers that go on their own way when no video will be shown.
    static bool RequestSilently(const std::string& placement, const Lumafen::RewardList& rewards,
                                std::function<void(bool earned)> onResult);
};

// One screen's rewarded video, asked through VideoReward. While it is out, IsOut() holds, and the screen asks for
// no second one: the facade keeps one result handler, so a second ask would take the first one's answer. The flag
// is shared with the handler, so the answer clears it even when it comes inside the request or after the screen
// has gone. Main thread only.
class VideoRequest {
public:
    bool IsOut() const { return *m_Out; }
    bool Request(const std::string& placement, const Lumafen::RewardList& rewards,
                 std::function<void(bool earned)> onResult,
                 const std::string& noVideoMessage = VideoReward::NoVideoMessage);
    bool RequestSilently(const std::string& placement, const Lumafen::RewardList& rewards,
                         std::function<void(bool earned)> onResult);

private:
    std::shared_ptr<bool> m_Out = std::make_shared<bool>(false);
};

} // namespace game
