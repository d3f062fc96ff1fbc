#pragma once

#include "platform/JsonLinesLog.h"
#include "platform/SocialService.h"

#include <atomic>
#include <memory>

namespace platform {

// The social SDK for the desktop game: starts on the next frame, has no deferred link, and appends app events,
// purchases and activations as lines of the analytics log.
class LocalSocialService : public SocialService {
public:
    explicit LocalSocialService(std::shared_ptr<JsonLinesLog> log = nullptr, std::string appId = "local-social");

    bool IsInitialized() const override { return *m_Initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    std::string AppId() const override { return m_AppId; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const SocialParameters& parameters) override;
    void LogPurchase(double amount, const std::string& currency) override;
    void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> answer) override;

private:
    JsonLinesLog& Log() const;

    std::shared_ptr<JsonLinesLog> m_Log;
    std::string m_AppId;
    // Shared with the posted start, which may run after this object is gone.
    std::shared_ptr<std::atomic<bool>> m_Initialized = std::make_shared<std::atomic<bool>>(false);
};

} // namespace platform
