#pragma once

#include "platform/AnswerThread.h"
#include "platform/MediationSdk.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// The mediation SDK for tests. It records every call with its arguments as texts and keeps, per format and unit,
// the state idle, loading, ready or showing. Nothing answers by itself: the test completes the start (or never
// does), answers each load in flight with a fill or a failure in any order, and sends the show's events in the
// order it picks, on the thread it picks.
class FakeMediationSdk : public MediationSdk {
public:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    void SetListener(std::shared_ptr<MediationListener> listener) override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetVerboseLogging(bool enabled) override;
    void SetCreativeDebuggerEnabled(bool enabled) override;
    void SetExceptionHandlerEnabled(bool enabled) override;
    void SetUserId(const std::string& userId) override;
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void InitializeSdk() override;
    bool IsInitialized() override;
    bool IsTablet() override;
    void ShowMediationDebugger() override;
    void LoadAd(MediationFormat format, const std::string& unitId) override;
    bool IsAdReady(MediationFormat format, const std::string& unitId) override;
    void ShowAd(MediationFormat format, const std::string& unitId, const std::string& placement,
                const std::string& customDataJson) override;
    std::optional<MediationAdInfo> GetAdInfo(MediationFormat format, const std::string& unitId) override;
    void SetLocalExtraParameter(MediationFormat format, const std::string& unitId, const std::string& key,
                                const std::string& value) override;
    void CreateBanner(const std::string& unitId, MediationBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void DestroyBanner(const std::string& unitId) override;
    void SetBannerCustomData(const std::string& unitId, const std::string& customDataJson) override;

    // Sets the initialised flag, then raises the event; false when InitializeSdk was not called.
    bool CompleteInitialization(MediationSdkConfiguration configuration = {},
                                AnswerThread thread = AnswerThread::Other);
    // Answers the load in flight of that unit with a fill (the unit becomes ready); false when none is in flight.
    bool Fill(MediationFormat format, const std::string& unitId, MediationAdInfo info = {},
              AnswerThread thread = AnswerThread::Other);
    // Answers the load in flight with a failure (the unit goes idle).
    bool FailLoad(MediationFormat format, const std::string& unitId,
                  MediationErrorInfo error = {MediationErrorCode::NoFill, "No Fill"},
                  AnswerThread thread = AnswerThread::Other);
    // Sends one event of the unit's current ad (a show's displayed, reward, revenue, click, hidden or display
    // failure); hidden and display failure end the show. False without a listener.
    bool Send(MediationFormat format, const std::string& unitId, MediationEventKind kind,
              AnswerThread thread = AnswerThread::Other);
    // Sends any event as given (banner events, or events of a unit in no particular state).
    bool Raise(MediationEvent event, AnswerThread thread = AnswerThread::Other);

    UnitState State(MediationFormat format, const std::string& unitId) const;
    void SetTablet(bool tablet);
    // The units with a load in flight, in the order they were asked.
    std::vector<std::string> Loading(MediationFormat format) const;
    bool HasUserConsent() const;
    bool VerboseLogging() const;
    std::string UserId() const;
    // The extra parameters set so far; nothing for a key never set.
    std::optional<std::string> ExtraParameter(const std::string& key) const;
    std::vector<Call> Calls() const;
    std::vector<Call> CallsOf(const std::string& method) const;
    void ClearCalls();

private:
    using Key = std::pair<MediationFormat, std::string>;
    struct Unit {
        UnitState state = UnitState::Idle;
        MediationAdInfo info;
        std::string placement;
    };

    void Record(std::string method, std::vector<std::string> args);
    std::shared_ptr<MediationListener> Listener() const;
    bool Deliver(MediationEvent event, AnswerThread thread);
    // Ends the unit's load in flight in state `next`; false when none was in flight.
    bool EndLoad(MediationFormat format, const std::string& unitId, UnitState next, const MediationAdInfo& info);

    mutable std::mutex m_Mutex;
    std::shared_ptr<MediationListener> m_Listener;
    std::vector<Call> m_Calls;
    std::map<Key, Unit> m_Units;
    std::vector<Key> m_LoadOrder;
    std::map<std::string, std::string> m_Extras;
    std::string m_UserId;
    bool m_Consent = false;
    bool m_Verbose = false;
    bool m_InitializeCalled = false;
    bool m_Initialized = false;
    bool m_Tablet = false;
};

// The text of a format for recorded calls: "inter", "rewarded", "appopen", "banner".
std::string FormatText(MediationFormat format);

} // namespace platform
