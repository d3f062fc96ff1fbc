#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class BidKind : int32_t { Banner = 0, Interstitial = 1, Video = 2 };

// One pre-bid: a slot and, for banners and videos, the size asked for.
struct BidRequest {
    BidKind Kind = BidKind::Banner;
    std::string SlotId;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A pre-bid's answer: `Success` with the bid response text, or the error's code and message.
struct BidResult {
    bool Success = false;
    std::string Response;
    int32_t ErrorCode = 0;
    std::string ErrorMessage;
};

// The header-bidding SDK: pre-bids whose answers the mediation SDK's next load carries. The answer to a request
// comes on any thread, never inside the request call.
class HeaderBiddingSdk {
public:
    virtual ~HeaderBiddingSdk() = default;

    // May throw (a bad app id, a broken install).
    virtual void Initialize(const std::string& appId) = 0;
    virtual bool IsInitialized() = 0;
    virtual void EnableLogging(bool enabled) = 0;
    // The rich-media versions the app's custom policy supports.
    virtual void SetRichMediaPolicy(const std::vector<std::string>& supportedVersions) = 0;
    // The mediation SDK that carries the bids.
    virtual void SetAdNetwork(const std::string& network) = 0;
    // Any thread, once.
    virtual void RequestBid(const BidRequest& request, std::function<void(const BidResult&)> onResult) = 0;

    // The installed implementation; a FakeHeaderBiddingSdk until one is set.
    static std::shared_ptr<HeaderBiddingSdk> Current();
    static void SetCurrent(std::shared_ptr<HeaderBiddingSdk> sdk);
};

} // namespace platform
