#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One push message as the push SDK hands it over.
struct PushMessage {
    std::string from;
    std::string to;
    std::vector<std::pair<std::string, std::string>> data;
};

// The analytics vendor's push-messaging SDK: the registration token, incoming messages and topic subscriptions.
class PushService {
public:
    virtual ~PushService() = default;

    // Handlers may be called on any thread, whenever the SDK has something; setting one replaces the last.
    virtual void SetTokenHandler(std::function<void(const std::string& token)> handler) = 0;
    virtual void SetMessageHandler(std::function<void(const PushMessage& message)> handler) = 0;
    // `done` is called once, later, on a thread of the SDK's, with whether the request succeeded.
    virtual void SubscribeTopic(const std::string& topic, std::function<void(bool success)> done) = 0;
    virtual void UnsubscribeTopic(const std::string& topic, std::function<void(bool success)> done) = 0;

    // The installed implementation; a FakePushService until one is set.
    static std::shared_ptr<PushService> Current();
    static void SetCurrent(std::shared_ptr<PushService> service);
};

} // namespace platform
