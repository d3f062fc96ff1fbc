#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The answer to a deferred app link request: the link the install came from, if any.
struct AppLinkResult {
    std::string targetUrl;
    std::string url;
    std::string error;
};

// Parameters of an app event, by name, in order; the social SDK takes them as texts.
using SocialParameters = std::vector<std::pair<std::string, std::string>>;

// The social network's SDK: initialisation, app activation, app events with an optional value to sum,
// purchases and the install's deferred app link.
class SocialService {
public:
    virtual ~SocialService() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` is called once, later, on the main thread, whether or not the SDK could start (ask
    // IsInitialized). `onHideGame` is called when the SDK covers the game; it may be empty.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) = 0;
    virtual std::string AppId() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const SocialParameters& parameters) = 0;
    virtual void LogPurchase(double amount, const std::string& currency) = 0;
    // `answer` is called once, later, on the main thread.
    virtual void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> answer) = 0;

    // The installed implementation; a FakeSocialService until one is set.
    static std::shared_ptr<SocialService> Current();
    static void SetCurrent(std::shared_ptr<SocialService> service);
};

} // namespace platform
