#pragma once

#include "platform/PushService.h"


namespace platform {

// Push messaging for the desktop game: no server sends anything, so it hands out one fixed registration token on
// the next frame after the token handler is installed, and every topic request succeeds on the next frame.
class LocalPushService : public PushService {
public:
    static constexpr const char* kToken = "local-push-token";

    void SetTokenHandler(std::function<void(const std::string& token)> handler) override;
    void SetMessageHandler(std::function<void(const PushMessage& message)> handler) override;
    void SubscribeTopic(const std::string& topic, std::function<void(bool success)> done) override;
    void UnsubscribeTopic(const std::string& topic, std::function<void(bool success)> done) override;
};

} // namespace platform
