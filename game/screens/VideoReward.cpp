#include "game/screens/VideoReward.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "sdk/ads/AdManager.h"

#include <memory>

namespace game {

bool VideoReward::Request(const std::string& placement, const Lumafen::RewardList& rewards,
                          std::function<void(bool earned)> onResult, const std::string& noVideoMessage)
{
    auto answered = std::make_shared<bool>(false);
    auto handler = [answered, onResult = std::move(onResult)](bool earned) {
        if (*answered)
            return;
        *answered = true;
        if (onResult)
            onResult(earned);
    };
    if (Lumafen::AdManager::ShowRewardedAd(placement, rewards, nullptr, std::move(handler)))
        return true;
    Toast(noVideoMessage);
    return false;
}

void VideoReward::Toast(const std::string& text)
{
    if (GameManager* shell = GameManager::Instance.Get()) {
        shell->ShowMessage(text);
        return;
    }
    engine::Log::Warning("No app shell for the toast \"{}\"", text);
}

} // namespace game
