#pragma once

#include "platform/AnswerThread.h"
#include "platform/PendingAnswers.h"
#include "platform/SocialService.h"

#include <mutex>

namespace platform {

// The social SDK for tests: records every call; initialisation and the deferred link answer only when the test
// says so, on the thread it picks.
class FakeSocialService : public SocialService {
public:
    struct AppEvent {
        std::string name;
        std::optional<double> valueToSum;
        SocialParameters parameters;
    };
    struct Purchase {
        double amount = 0;
        std::string currency;
    };

    bool IsInitialized() const override;
    void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    std::string AppId() const override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const SocialParameters& parameters) override;
    void LogPurchase(double amount, const std::string& currency) override;
    void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> answer) override;

    // Finishes the oldest waiting initialisation, as started or as failed; false when none waits.
    bool AnswerInit(bool success, AnswerThread thread = AnswerThread::Caller);
    // Answers the oldest waiting deferred-link request; false when none waits.
    bool AnswerDeferredAppLink(const AppLinkResult& result, AnswerThread thread = AnswerThread::Caller);
    int InitCalls() const;
    int PendingAppLinkRequests() const;
    int Activations() const;
    std::vector<AppEvent> AppEvents() const;
    std::vector<Purchase> Purchases() const;
    void SetAppId(std::string appId);
    // Back to not initialised, without waiting calls, as a new process would find the SDK; records stay.
    void Restart();

private:
    mutable std::mutex m_Mutex;
    bool m_Initialized = false;
    int m_InitCalls = 0;
    int m_Activations = 0;
    std::string m_AppId = "fake-social-app";
    PendingAnswers<std::function<void()>> m_PendingInit;
    PendingAnswers<std::function<void(const AppLinkResult&)>> m_PendingLinks;
    std::vector<AppEvent> m_Events;
    std::vector<Purchase> m_Purchases;
};

} // namespace platform
