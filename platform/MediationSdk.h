#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The full-screen and banner formats of the mediation SDK; each has its own units and its own events.
enum class MediationFormat : int32_t { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3 };

// What the mediation SDK knows of one loaded or shown ad.
struct MediationAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    std::string WaterfallName;
    std::string RevenuePrecision;
    std::string DspName;
    double Revenue = 0.0;
};

// The mediation SDK's error codes; a code is logged by its member name.
enum class MediationErrorCode : int32_t {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    InvalidAdUnitId = -5603,
};
// The member name; a code without a member gives its number.
std::string Name(MediationErrorCode code);

struct MediationErrorInfo {
    MediationErrorCode Code = MediationErrorCode::Unspecified;
    std::string Message;
};

struct MediationReward {
    std::string Label;
    int32_t Amount = 0;
};

enum class MediationEventKind : int32_t {
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Hidden,
    Clicked,
    RevenuePaid,
    RewardReceived,
};

// One event of one unit. `AdInfo` is filled for every kind but LoadFailed, `Error` for LoadFailed and
// DisplayFailed, `Reward` for RewardReceived.
struct MediationEvent {
    MediationFormat Format = MediationFormat::Interstitial;
    MediationEventKind Kind = MediationEventKind::Loaded;
    std::string AdUnitId;
    MediationAdInfo AdInfo;
    MediationErrorInfo Error;
    MediationReward Reward;
};

enum class ConsentFlowUserGeography : int32_t { Unknown = 0, Gdpr = 1, Other = 2 };
std::string Name(ConsentFlowUserGeography geography);

// What the mediation SDK hands over once it is initialised.
struct MediationSdkConfiguration {
    ConsentFlowUserGeography UserGeography = ConsentFlowUserGeography::Unknown;
    std::string CountryCode;
};

enum class MediationBannerPosition : int32_t { TopCenter = 0, BottomCenter = 1, Centered = 2 };

// Receives the mediation SDK's events, on any thread: the receiver posts them to the main thread first.
class MediationListener {
public:
    virtual ~MediationListener() = default;
    // Any thread. The SDK's is-initialised answer is already true when this arrives.
    virtual void OnSdkInitialized(const MediationSdkConfiguration& configuration) = 0;
    // Any thread.
    virtual void OnAdEvent(const MediationEvent& event) = 0;
};

// The ad mediation SDK: one start, then loads and shows of interstitial, rewarded and app-open units, and banners.
// Every call returns at once; outcomes follow through the listener, never inside the call that caused them.
class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // The one receiver of every event; set before InitializeSdk.
    virtual void SetListener(std::shared_ptr<MediationListener> listener) = 0;
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void SetExceptionHandlerEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    // Starts the SDK; OnSdkInitialized follows (or never does).
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() = 0;
    // The device is a tablet (banner sizes depend on it).
    virtual bool IsTablet() = 0;
    virtual void ShowMediationDebugger() = 0;

    // Full-screen formats (interstitial, rewarded, app-open). One Loaded or LoadFailed event follows a load.
    virtual void LoadAd(MediationFormat format, const std::string& unitId) = 0;
    virtual bool IsAdReady(MediationFormat format, const std::string& unitId) = 0;
    // Displayed, or DisplayFailed, follows; then the other show events in their own order.
    virtual void ShowAd(MediationFormat format, const std::string& unitId, const std::string& placement,
                        const std::string& customDataJson) = 0;
    // The ready ad's information; nothing when the unit holds no ad.
    virtual std::optional<MediationAdInfo> GetAdInfo(MediationFormat format, const std::string& unitId) = 0;
    // A value the next load of that unit carries (a pre-bid's answer).
    virtual void SetLocalExtraParameter(MediationFormat format, const std::string& unitId, const std::string& key,
                                        const std::string& value) = 0;

    // The banner of one unit: Loaded, LoadFailed, Clicked and RevenuePaid events follow.
    virtual void CreateBanner(const std::string& unitId, MediationBannerPosition position) = 0;
    // Colour components 0 to 1.
    virtual void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual void DestroyBanner(const std::string& unitId) = 0;
    virtual void SetBannerCustomData(const std::string& unitId, const std::string& customDataJson) = 0;

    // The installed implementation; a FakeMediationSdk until one is set.
    static std::shared_ptr<MediationSdk> Current();
    static void SetCurrent(std::shared_ptr<MediationSdk> sdk);
};

} // namespace platform
