/*
 * Runs the promotion dialog: the play button builds a click link from the SDK settings and opens
 * it, while the close button dismisses the dialog and asks for an interstitial. After a play tap,
 * canClick blocks further ones until the next application pause callback; m_Closed lets close act
 * once.
 */
#include "game/screens/PromptDialog.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/board/GameController.h"
#include "game/core/AdPlacement.h"
#include "game/core/AnalyticsEvents.h"
#include "game/core/UIManager.h"
#include "game/screens/ScreenParts.h"
#include "sdk/core/AnalyticsManager.h"
#include "sdk/core/LumafenSettings.h"

#include <cctype>
#include <utility>

namespace game {

namespace {

// Percent-encodes a query value, so a setting cannot add keys of its own to the link.
std::string QueryValue(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, since a negative char would be undefined for isalnum and would give a
    // wrong index into kHex.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high four bits give the first digit and the low four the second: '&' is 0x26 and
            // becomes %26.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

void PromptDialog::Start()
{
    ScreenParts::Wire(m_CloseBtn, this, &PromptDialog::OnClickCloseBtn);
    ScreenParts::Wire(m_PlayBtn, this, &PromptDialog::OnClickHomeBtn);
    Lumafen::AnalyticsManager::SendEvent(AnalyticsEvents::ShowDralixPromption);
}

void PromptDialog::OnApplicationPause(bool /*paused*/)
{
    canClick = true;
}

std::optional<std::string> PromptDialog::ClickLink()
{
    const Lumafen::LumafenSettings& settings = Lumafen::LumafenSettings::Instance();
    std::string missing;
    // Goes through all three settings before giving up, so that one log line names every missing
    // key.
    for (const auto& [name, value] : {std::pair{"PromotionClickHost", &settings.PromotionClickHost},
                                      std::pair{"PromotionCampaignId", &settings.PromotionCampaignId},
                                      std::pair{"PromotionNetworkId", &settings.PromotionNetworkId}})
        if (value->empty())
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (!missing.empty()) {
        engine::Log::Warning("PromptDialog: no promotion link, the SDK settings lack {}", missing);
        return std::nullopt;
    }
    std::string host = settings.PromotionClickHost;
    // ClickPath starts with a slash, so trailing ones on the host are dropped to keep the join
    // from doubling it.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + ClickPath + "?campaign_id=" + QueryValue(settings.PromotionCampaignId)
        + "&network_id=" + QueryValue(settings.PromotionNetworkId)
        + "&site_id=" + QueryValue(engine::Application::Identifier());
}

void PromptDialog::OnClickHomeBtn()
{
    if (!canClick)
        return;
    // Cleared before the link is built, so a tap that finds settings missing also blocks further
    // taps until the next pause callback.
    canClick = false;
    ScreenParts::PlayClick();
    if (const auto link = ClickLink())
        engine::Application::OpenURL(*link);
}

void PromptDialog::OnClickCloseBtn()
{
    if (m_Closed)
        return;
    m_Closed = true;
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
    // The interstitial needs a live controller; without one the dialog just closes.
    if (GameController* controller = GameController::Instance.Get())
        controller->ShowInterstitial(AdPlacement::Interstitital::Level_Success);
}

} // namespace game
