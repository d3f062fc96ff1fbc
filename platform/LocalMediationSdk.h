#pragma once

#include "platform/MediationSdk.h"
#include "platform/TimedQueue.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace platform {

// The mediation SDK for the desktop game, as its test mode behaves: the start completes after a short wait, every
// load fills with a test ad after the same wait, a shown ad is displayed at once (its revenue paid), a rewarded
// video grants its reward once its countdown has run, and the ad closes when the player closes it, or by itself
// after a while. Answers come on a thread of the stand-in's own. What is on screen is readable for the window that
// draws the test ads.
class LocalMediationSdk : public MediationSdk {
public:
    static constexpr double kTestRevenue = 0.002;
    static constexpr const char* kNetworkName = "Local Test Network";

    // The full-screen ad on screen.
    struct OnScreen {
        MediationFormat format = MediationFormat::Interstitial;
        std::string unitId;
        std::string placement;
        // Until the reward is granted (rewarded) or the close button appears (the others).
        std::chrono::milliseconds countdown{0};
        bool rewardGranted = false;
    };
    struct Banner {
        std::string unitId;
        MediationBannerPosition position = MediationBannerPosition::BottomCenter;
        bool loaded = false;
        bool visible = false;
    };

    explicit LocalMediationSdk(std::chrono::milliseconds loadTime = std::chrono::milliseconds(500),
                               std::chrono::milliseconds countdown = std::chrono::milliseconds(3000),
                               std::chrono::milliseconds autoClose = std::chrono::milliseconds(5000));

    // Draws the full-screen ad on screen as a test ad card and the banner as a strip in the running engine's
    // window; the card's close button closes the ad here. Main thread.
    static void ShowInWindow(const std::shared_ptr<LocalMediationSdk>& sdk);

    void SetListener(std::shared_ptr<MediationListener> listener) override;
    void SetHasUserConsent(bool) override {}
    void SetVerboseLogging(bool) override {}
    void SetCreativeDebuggerEnabled(bool) override {}
    void SetExceptionHandlerEnabled(bool) override {}
    void SetUserId(const std::string&) override {}
    void SetExtraParameter(const std::string&, const std::string&) override {}
    void InitializeSdk() override;
    bool IsInitialized() override;
    bool IsTablet() override { return false; }
    void ShowMediationDebugger() override {}
    void LoadAd(MediationFormat format, const std::string& unitId) override;
    bool IsAdReady(MediationFormat format, const std::string& unitId) override;
    void ShowAd(MediationFormat format, const std::string& unitId, const std::string& placement,
                const std::string& customDataJson) override;
    std::optional<MediationAdInfo> GetAdInfo(MediationFormat format, const std::string& unitId) override;
    void SetLocalExtraParameter(MediationFormat, const std::string&, const std::string&, const std::string&) override {}
    void CreateBanner(const std::string& unitId, MediationBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, float, float, float, float) override {}
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void DestroyBanner(const std::string& unitId) override;
    void SetBannerCustomData(const std::string&, const std::string&) override {}

    // The ad on screen, with the countdown left; nothing when none is.
    std::optional<OnScreen> Showing() const;
    // The player closes the ad on screen (a rewarded video closed before its countdown ends grants nothing).
    void Close();
    std::optional<Banner> BannerState() const;

private:
    using Key = std::pair<MediationFormat, std::string>;

    MediationAdInfo Info(MediationFormat format, const std::string& unitId, const std::string& placement) const;
    void Deliver(MediationEvent event);
    // Ends the show `generation` if it is still the one on screen.
    void Finish(uint64_t generation);

    std::chrono::milliseconds m_LoadTime;
    std::chrono::milliseconds m_Countdown;
    std::chrono::milliseconds m_AutoClose;
    mutable std::mutex m_Mutex;
    std::shared_ptr<MediationListener> m_Listener;
    bool m_Initialized = false;
    std::set<Key> m_Loading;
    std::set<Key> m_Ready;
    std::optional<OnScreen> m_OnScreen;
    std::chrono::steady_clock::time_point m_ShowStart;
    uint64_t m_Generation = 0;
    std::optional<Banner> m_Banner;
    // Last, so that it stops before the state its actions use goes away.
    TimedQueue m_Queue;
};

} // namespace platform
