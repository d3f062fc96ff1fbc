/*
 * Turns analytics calls into app events on a shared social service, and the install's deferred
 * link into stored attribution. Init has to come first: it takes the service, and until that
 * service reports itself initialised the sending methods return without effect. Once it is up,
 * OnInitialized activates the app, asks for the deferred link and then runs the completion
 * callback. The link's answer reaches DeepLinkCallback separately, which parses it with the text
 * helpers, sends the result through AnalyticsManager, stores the link and raises the attribution
 * event.
 */
#include "sdk/core/FacebookPlatform.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/FirebaseRemoteConfig.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Lumafen {

namespace {

// The text read as a number in the invariant form (blanks around it allowed); nothing when it is not one.
std::optional<double> ReadDouble(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    // from_chars does not accept a leading plus, so it is stepped over: " +1.5 " is read as "1.5".
    if (begin < end && text[begin] == '+')
        ++begin;
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // The whole remaining text must be consumed: "12abc" stops at 'a' and is rejected, as are
    // blank text and a number out of range.
    if (begin == end || ec != std::errc() || ptr != text.data() + end)
        return std::nullopt;
    return value;
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Uri {
    std::string scheme;
    std::string host;
    std::string query; // without the '?'
};

// "scheme://host[:port][/path][?query][#fragment]"; nothing when the text has no scheme and authority.
std::optional<Uri> ReadUri(const std::string& text)
{
    size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    Uri uri;
    uri.scheme = Lower(text.substr(0, colon));
    for (char c : uri.scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    size_t hostBegin = colon + 3;
    size_t hostEnd = text.find_first_of("/?#", hostBegin);
    std::string authority = text.substr(hostBegin, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostBegin);
    // User info goes before the port is looked for, since it may hold a colon itself:
    // "user:pw@host:80" becomes "host:80" and then "host".
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    if (size_t port = authority.find(':'); port != std::string::npos)
        authority = authority.substr(0, port);
    uri.host = Lower(authority);
    if (size_t q = text.find('?', hostBegin); q != std::string::npos) {
        size_t hash = text.find('#', q);
        uri.query = text.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    }
    return uri;
}

// Gives 0 to 15, or -1 for anything else, which UrlDecode takes as the sign of a broken escape.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Form decoding: '+' is a blank, %XX a byte. A broken escape throws.
std::string UrlDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text, so a trailing "%4" counts as broken. "%2B"
            // gives 2 and 11, hence byte 43, a plus; output is not scanned again, so that plus
            // stays a plus.
            int hi = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                throw std::invalid_argument("broken escape in the link's query: " + text);
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// A missing key becomes the word "null", while a key present with an empty value, as in
// "campaign=", stays empty.
std::string OrNull(const std::map<std::string, std::string>& query, const char* key)
{
    auto it = query.find(key);
    return it == query.end() ? "null" : it->second;
}

} // namespace

bool FacebookPlatform::Initialized() const
{
    return m_Social && m_Social->IsInitialized();
}

void FacebookPlatform::Init(std::function<void()> onInitializeComplete)
{
    // The service pointer doubles as the mark that Init has run, so the callback of a second call
    // is dropped even while the first is still waiting.
    if (m_Social)
        return;
    this->onInitializeComplete = std::move(onInitializeComplete);
    m_Social = platform::SocialService::Current();
    // With the SDK already up, the completion callback runs inside this call, before Init returns.
    if (m_Social->IsInitialized()) {
        OnInitialized();
        return;
    }
    // The answer may come after this object is gone, so the callback holds no ownership. The
    // object must be owned by a shared_ptr, or the weak pointer is empty and the answer is
    // ignored.
    std::weak_ptr<FacebookPlatform> weak = weak_from_this();
    m_Social->Init(
        [weak] {
            if (auto self = weak.lock())
                self->OnInitialized();
        },
        [](bool) {});
    LumaLogger::Log("Initialize Facebook SDK : " + m_Social->AppId());
}

void FacebookPlatform::OnInitialized()
{
    // The service's callback carries no outcome, so success is read from the service itself.
    if (!m_Social->IsInitialized()) {
        LumaLogger::Log("Failed to Initialize the Facebook SDK");
        return;
    }
    m_Social->ActivateApp();
    LumaLogger::Log("ActivateApp Facebook SDK");
    FacebookCampaign();
    // The callback is moved to a local and the member cleared before the call, because a
    // moved-from std::function has no specified state; this way it runs at most once.
    if (auto done = std::move(onInitializeComplete)) {
        onInitializeComplete = nullptr;
        done();
    }
}

void FacebookPlatform::SendEvent(const std::string& eventName, const ParamValue& param)
{
    if (IsMissing(param)) {
        SendEvent(eventName, nullptr);
        return;
    }
    // A lone value travels under the name "param", so it is sent as a parameter and not as the
    // value to sum.
    ParamMap parameters{{"param", param}};
    SendEvent(eventName, &parameters);
}

void FacebookPlatform::SendEvent(const std::string& eventName, const ParamMap* parameters)
{
    if (!Initialized())
        return;
    // Ad impressions take a path of their own: only "value" and a fixed currency are sent, and the
    // other parameters are left out. A "value" of "0.012" becomes AdImpression with 0.012 to sum.
    if (eventName == "ad_impression") {
        const ParamValue* value = parameters ? parameters->Find("value") : nullptr;
        std::optional<double> revenue = value ? ReadDouble(ParamText(*value)) : std::nullopt;
        if (!revenue) {
            engine::Log::Error("ad_impression without a readable value ({}); no social event",
                               value ? ParamText(*value) : "missing");
            return;
        }
        m_Social->LogAppEvent("AdImpression", *revenue, {{"fb_currency", "USD"}});
        return;
    }
    if (!parameters) {
        m_Social->LogAppEvent(eventName, std::nullopt, {});
        return;
    }
    // A copy: the facade's map goes to the other back-ends unchanged.
    platform::SocialParameters copy;
    std::optional<double> valueToSum;
    // With value 3 and level 7, the sum is 3 and the copy holds only level. A zero or negative
    // "value" gives no sum and is not passed on as a parameter either.
    for (const auto& [name, value] : *parameters) {
        if (name == "value") {
            // A value that is not a number counts as none; the event still goes out.
            if (auto number = ReadDouble(ParamText(value)); number && *number > 0)
                valueToSum = number;
            continue;
        }
        copy.emplace_back(name, ParamText(value));
    }
    m_Social->LogAppEvent(eventName, valueToSum, copy);
}

// The flag changes only whether the log line comes before or after the event; while the SDK is
// down neither happens.
void FacebookPlatform::SendPlainEvent(const char* eventName, const char* logLine, bool logFirst)
{
    if (!Initialized())
        return;
    if (logFirst)
        LumaLogger::Log("FB", logLine);
    m_Social->LogAppEvent(eventName, std::nullopt, {});
    if (!logFirst)
        LumaLogger::Log("FB", logLine);
}

void FacebookPlatform::SendDailyInterstitialEvent()
{
    SendPlainEvent("fb_mobile_add_to_wishlist", "AddedToWishlist");
}

void FacebookPlatform::SendDailyRewardVideoEvent()
{
    SendPlainEvent("fb_mobile_add_to_cart", "AddedToCart");
}

void FacebookPlatform::SendRewardedAdShow()
{
    SendPlainEvent("fb_mobile_initiated_checkout", "InitiatedCheckout");
}

void FacebookPlatform::SendInterstitialShow()
{
    SendPlainEvent("fb_mobile_add_payment_info", "AddedPaymentInfo");
}

void FacebookPlatform::SendLevelComplete()
{
    SendPlainEvent("fb_mobile_level_achieved", "AchievedLevel", true);
}

void FacebookPlatform::SendIAAAdEvent(float price)
{
    if (!Initialized() || !FirebaseRemoteConfig::GetBoolValue("fb_ads_to_purchase", false))
        return;
    // The price is passed on as it stands with the currency fixed, so callers must supply US
    // dollars.
    m_Social->LogPurchase(price, "USD");
    LumaLogger::Log("FB", fmt::format("Purchase {}", price));
}

void FacebookPlatform::FacebookCampaign()
{
    if (!Initialized())
        return;
    std::weak_ptr<FacebookPlatform> weak = weak_from_this();
    m_Social->FetchDeferredAppLink([weak](const platform::AppLinkResult& result) {
        if (auto self = weak.lock())
            self->DeepLinkCallback(result);
    });
}

void FacebookPlatform::DeepLinkCallback(const platform::AppLinkResult& result)
{
    LumaLogger::Log("Facebook link target= " + result.targetUrl);
    LumaLogger::Log("Facebook link Url= " + result.url);
    if (result.targetUrl.empty())
        return;
    // A target that is not a link at all is not ours either.
    std::optional<Uri> uri = ReadUri(result.targetUrl);
    if (!uri || uri->scheme != "analysis" || uri->host != "authority")
        return;

    // Stays empty unless decoding failed. A broken escape does not stop the attribution: the event
    // goes out with the raw text, and the exception is reported after it.
    std::string brokenEscape;
    const std::map<std::string, std::string> query = ParseQueryString(uri->query, &brokenEscape);
    // All three keys are filled in here, so the lookups on the next line find existing entries and
    // insert none.
    AttributionMap attribution{
        {"campaign", OrNull(query, "campaign")}, {"adset", OrNull(query, "adset")}, {"ad", OrNull(query, "ad")}};
    ParamMap parameters{{"campaign", attribution["campaign"]}, {"adset", attribution["adset"]}, {"ad", attribution["ad"]}};
    AnalyticsManager::SendEvent("trafficsource", &parameters);
    if (!brokenEscape.empty())
        AnalyticsManager::SendException(std::invalid_argument(brokenEscape));
    // The whole link is kept, not its parts, so LinkQuery can read it again. It is stored before
    // the event is raised, so a listener reading the key finds this link.
    engine::PlayerPrefs::SetString(kCampaignKey, result.targetUrl);
    LumaEventHandler::AttributionChangeEvent(attribution);
}

std::map<std::string, std::string> FacebookPlatform::ParseQueryString(const std::string& query,
                                                                     std::string* brokenEscape)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string text = !query.empty() && query[0] == '?' ? query.substr(1) : query;
    size_t start = 0;
    while (true) {
        // Splitting comes before decoding, so an escaped separator stays within its value:
        // "a=1%262" is one pair with the value "1&2". An empty query makes one empty piece, which
        // has no '=' and is dropped.
        const size_t amp = text.find('&', start);
        std::string piece = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (const size_t eq = piece.find('='); eq != std::string::npos)
            pairs.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
        if (amp == std::string::npos)
            break;
        start = amp + 1;
    }
    std::map<std::string, std::string> result;
    // Decoding is all or nothing. In "a=%41&b=%zz" the first pair decodes to "A", the second
    // throws, and the result is cleared and refilled with "%41" and "%zz", so decoded and raw text
    // are not mixed.
    try {
        for (const auto& [name, value] : pairs)
            result[UrlDecode(name)] = UrlDecode(value);
    } catch (const std::invalid_argument& e) {
        if (brokenEscape)
            *brokenEscape = e.what();
        result.clear();
        for (const auto& [name, value] : pairs)
            result[name] = value;
    }
    return result;
}

std::map<std::string, std::string> FacebookPlatform::LinkQuery(const std::string& link)
{
    const std::optional<Uri> uri = ReadUri(link);
    // No error target is passed, so a broken escape shows only in the values being left undecoded.
    return uri ? ParseQueryString(uri->query) : std::map<std::string, std::string>{};
}

} // namespace Lumafen
