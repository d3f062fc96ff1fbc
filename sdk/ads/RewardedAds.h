#pragma once

#include "platform/MediationSdk.h"
#include "sdk/ads/AdsImpl.h"
#include "sdk/ads/BaseAds.h"
#include "sdk/core/ParamValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lumafen {

// What the four rewarded strategies share: loads through the mediation SDK (with one header-bidding pre-bid per
// unit when a slot is set), the show frame, the reward rule, the revenue history of rewarded impressions and the
// base unit's back-off. A strategy says which unit it would show, how many ads it holds and what it loads next.
//
// A show is open from ShowRewardedVideo until its first hidden or display-failed event; the reward counts only while
// it is open, once, and the show's callback gets the earned flag exactly once. The strategy keeps its own on-screen
// state, so no other format's close can end it. Created once by the back end; main thread only (the mediation SDK's
// events are posted there first).
class RewardedAds : public BaseAds {
public:
    static constexpr std::string_view TAG = "LumaAdsRewarded";
    // The size of the one video pre-bid of a unit.
    static constexpr int32_t kBidWidth = 320;
    static constexpr int32_t kBidHeight = 480;

    ~RewardedAds() override;

    // Csv1 and Csv3 choose their units themselves; the waterfall entry points are not theirs.
    std::optional<AdConfigInfo> GetAdUnitId(double baseRevenue) override;
    void LoadAd(const AdConfigInfo& config, LoadState loadState) override;
    using BaseAds::LoadAd;

    // Whether a video will be shown; `rewardCallback` then gets the earned flag once, when the show ends.
    bool ShowRewardedVideo(const std::string& placement, const RewardList& rewardList, const ParamMap* customData,
                           std::function<void(bool)> rewardCallback);
    // `rewardData` = the reward list as JSON (empty for no list).
    void SerializeRewardList(const RewardList* rewardList);
    // A show of this strategy is on screen.
    bool IsShowing() const { return m_ShowOpen; }

    std::function<void(bool)> rewardCallback;
    // JSON of the current show's reward list; empty for none.
    std::string rewardData;
    bool isRewardReceived = false;
    // Units that already had their one pre-bid.
    std::map<std::string, bool> amazonCacheDict;

protected:
    // `version` names the strategy in the user property "rewarded_ad_version". Subscribes to the mediation SDK's
    // rewarded events; the strategy starts its first load itself.
    RewardedAds(const std::string& baseAdId, const std::string& amazonRewardedAdId,
                const std::vector<AdConfigInfo>* floors, std::string_view version);

    // A video could be shown now.
    virtual bool IsAvailableToShow() = 0;
    // The unit to show; empty for none.
    virtual std::string ChooseShowUnit() = 0;
    // The "cache" of "reward_ad_trigger".
    virtual int ShowCacheCount() = 0;
    // The cache size that a revenue report carries.
    virtual int RevenueCacheSize() = 0;
    virtual void OnLoaded(const platform::MediationEvent& event) = 0;
    virtual void OnLoadFailed(const platform::MediationEvent& event) = 0;
    // After a show of `unit` closed: the strategy's next load.
    virtual void NextLoad(const std::string& unit) = 0;
    // The show of `unit` starts or ends (Csv7 and Csv8 remember the unit on screen).
    virtual void OnShowStarted(const std::string& unit) { (void)unit; }
    virtual void OnShowEnded() {}

    static platform::MediationSdk& Sdk();
    static bool SdkInitialized();
    bool IsReady(const std::string& unit) const;
    // Ready floor units, plus 1 for a ready base unit.
    int ReadyUnitCount() const;
    std::optional<platform::MediationAdInfo> AdInfoOf(const std::string& unit) const;
    // The single-unit request of Csv1 and Csv3: nothing before the mediation SDK is initialised or for no unit;
    // `heldLine` when `held` (an ad is ready already); else a new key, `requestLine` + unit, "ad_request" and the load.
    void RequestUnit(const std::string& unit, const std::string& type, bool held, std::string_view heldLine,
                     std::string_view requestLine);
    // One load of the unit, after its pre-bid the first time when a slot is set.
    void LoadUnit(const std::string& unit);
    // A failed base load: after 2, 4, ... 64 s, `retry`.
    void ScheduleBaseRetry(std::function<void()> retry);
    // "ad_request", "ad_filled" or "ad_request_failed" of format REWARDED.
    static void ReportRequest(const std::string& eventName, const std::string& unit, const std::string& type,
                              const std::string& key, int cacheSize, const std::string& failReason, double revenue);
    // The request key of the latest request of the unit; the latest of all when the unit has none.
    std::string RequestKeyOf(const std::string& unit) const;

private:
    void OnEvent(const platform::MediationEvent& event);
    void OnRewardReceived(const platform::MediationEvent& event);
    void OnHidden(const platform::MediationEvent& event);
    void OnDisplayFailed(const platform::MediationEvent& event);
    void OnRevenuePaid(const platform::MediationEvent& event);
    // Ends the open show: the shared flag, the callback with `earned` once, the showing key.
    void CloseShow(const std::string& unit, bool earned);

    uint64_t m_Subscription = 0;
    bool m_ShowOpen = false;
};

} // namespace Lumafen
