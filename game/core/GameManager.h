#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/core/LumaEventHandler.h"

#include <string>
#include <string_view>

namespace game {

// An install-attribution record; nothing in the game makes or reads one yet.
struct Attribution {
    std::string install_network;
    std::string install_site;
    std::string timestamp;
    std::string country;
};

// The app shell: a component of the first scene that persists across the scene change and keeps itself in
// `Instance`. It decides test mode from the version text, sets the frame rate, counts the player's active days,
// answers the SDK's two requests for game data (the game's remote-configuration defaults and the common analytics
// parameters) and starts the SDK, whose completion starts the ads. Main thread only.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> Instance;

    // The ad mediation SDK's version, sent with every main analytics event as "max_sdk".
    static constexpr const char* MediationSdkVersion = "12.6.1";

    // The first-launch tutorial runs; never stored, so a restart ends it.
    bool isGuide = false;
    // A test build: the version text ends in an odd digit.
    bool IsTestMode = false;
    // Tablet-shaped screen: height / width below 1.66.
    bool IsPad = false;

    // Starts the SDK; its completion logs "Load Ad" and starts the ads with a fresh settings record.
    void InitSDK();
    bool InHours(double hours) const;
    int ActiveDay() const;
    static bool IsTablet();
    void ShowRateAppView() {}
    // Shows a toast ("Prefabs/MessagePanel") under the app shell's parent; each call makes its own toast.
    void ShowMessage(const std::string& text);

    // "1.0.1" is a test build, "1.0.4" and "" are not.
    static bool IsTestVersion(std::string_view version);
    // Adds the game's remote-configuration defaults to the map the SDK passes.
    static void AddRemoteDefaults(Lumafen::ParamMap& configDict);
    // Adds the game's common analytics parameters to the map the SDK passes.
    static void AddPublicParams(Lumafen::ParamMap& paramDict);
    // Counts today as an active day unless this calendar date was counted before. "CurrentDate" keeps the date as
    // year * 1000 + day of the year; older stores kept the day of the year alone (below 1000).
    static void CountActiveDay();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Lumafen::SubscriptionId m_PublicParams = 0;
    Lumafen::SubscriptionId m_RemoteDefaults = 0;
};

} // namespace game
