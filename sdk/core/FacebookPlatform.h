#pragma once

#include "platform/SocialService.h"
#include "sdk/core/AnalyticsPlatform.h"

#include <map>
#include <memory>
#include <string>

namespace Lumafen {

// The social back-end, over the social network's SDK: forwards events as app events (a "value" parameter becomes
// the value to sum), reports ad impressions and, when remotely enabled, ad revenue as purchases, sends the social
// standard events for ad and level milestones, and reads the install's deferred app link to learn its campaign.
// Nothing is sent while the social SDK is not initialised. Main thread only.
class FacebookPlatform : public AnalyticsPlatform, public std::enable_shared_from_this<FacebookPlatform> {
public:
    // Stored text: the target of the deferred app link, for the attribution's campaign.
    static constexpr const char* kCampaignKey = "FBCampaign";

    // Initialises the social SDK when needed; `onInitializeComplete` runs once it is up and the app is activated,
    // and never when it fails. A second call does nothing.
    void Init(std::function<void()> onInitializeComplete) override;
    void SetUserId(const std::string&) override {}
    void SendEvent(const std::string& eventName, const ParamValue& param) override;
    void SendEvent(const std::string& eventName, const ParamMap* parameters) override;
    void UserProperty(const std::string&, const std::string&) override {}

    void SendDailyInterstitialEvent();
    void SendDailyRewardVideoEvent();
    void SendRewardedAdShow();
    void SendInterstitialShow();
    void SendLevelComplete();
    // Reports an ad's revenue as a purchase in US dollars, when the remote switch "fb_ads_to_purchase" is on.
    void SendIAAAdEvent(float price);
    // Asks the social SDK for the install's deferred app link; its answer goes to DeepLinkCallback.
    void FacebookCampaign();
    // A link "analysis://authority?campaign=..&adset=..&ad=.." sends "trafficsource", keeps the link and tells the
    // hub's attribution event.
    void DeepLinkCallback(const platform::AppLinkResult& result);
    // Splits "?a=1&b=2" into its pairs, names and values form-decoded ('+' a blank, %XX a byte); a value keeps any
    // further '=', a piece without '=' is dropped, a later duplicate wins. When an escape is broken every pair is
    // kept as it stands and `brokenEscape`, if given, gets what was wrong.
    static std::map<std::string, std::string> ParseQueryString(const std::string& query,
                                                               std::string* brokenEscape = nullptr);
    // The decoded query pairs of a link as DeepLinkCallback reads it; empty when the text is not a link.
    static std::map<std::string, std::string> LinkQuery(const std::string& link);

private:
    bool Initialized() const;
    void OnInitialized();
    void SendPlainEvent(const char* eventName, const char* logLine, bool logFirst = false);

    std::function<void()> onInitializeComplete;
    std::shared_ptr<platform::SocialService> m_Social;
};

} // namespace Lumafen
