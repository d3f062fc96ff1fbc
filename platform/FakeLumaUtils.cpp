/*
 * Records the privacy dialogs and web views asked for, and answers the value getters with what the
 * test stored. A dialog request leaves its callback behind, and PressButton later sends that
 * callback an event name. One mutex guards all of this state, and the records are returned as
 * copies.
 */
#include "platform/FakeLumaUtils.h"

namespace platform {

void FakeLumaUtils::showPrivacyDialog(const std::string& appName, const std::string& termsUrl,
                                      const std::string& privacyUrl, std::shared_ptr<DialogCallback> callback)
{
    std::lock_guard lock(m_Mutex);
    m_Dialogs.push_back({appName, termsUrl, privacyUrl});
    // The newest dialog's callback replaces the former one, so PressButton reaches only the latest
    // dialog although Dialogs lists them all.
    m_Callback = std::move(callback);
}

void FakeLumaUtils::openWebView(const std::string& url, bool isPrivacy)
{
    std::lock_guard lock(m_Mutex);
    m_WebViews.push_back({url, isPrivacy});
}

bool FakeLumaUtils::PressButton(const std::string& function, AnswerThread thread)
{
    std::shared_ptr<DialogCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        // Copied under the lock but called after its release, since the callback may open a web
        // view or another dialog, which locks the same mutex. It is not cleared, so one dialog can
        // get several presses.
        callback = m_Callback;
    }
    if (!callback)
        return false;
    RunOn(thread, [&] { callback->onEvent(function); });
    return true;
}

std::vector<LumaUtils::DialogRequest> FakeLumaUtils::Dialogs() const
{
    std::lock_guard lock(m_Mutex);
    return m_Dialogs;
}

std::vector<FakeLumaUtils::WebView> FakeLumaUtils::WebViews() const
{
    std::lock_guard lock(m_Mutex);
    return m_WebViews;
}

void FakeLumaUtils::SetText(const std::string& key, std::string value)
{
    std::lock_guard lock(m_Mutex);
    m_Texts[key] = std::move(value);
}

void FakeLumaUtils::SetInt(const std::string& key, int value)
{
    std::lock_guard lock(m_Mutex);
    m_Ints[key] = value;
}

void FakeLumaUtils::SetCountry(std::string country)
{
    std::lock_guard lock(m_Mutex);
    m_Country = std::move(country);
}

void FakeLumaUtils::SetVersionCode(int code)
{
    std::lock_guard lock(m_Mutex);
    m_VersionCode = code;
}

std::string FakeLumaUtils::getCountry() const
{
    std::lock_guard lock(m_Mutex);
    return m_Country;
}

int FakeLumaUtils::getVersionCode() const
{
    std::lock_guard lock(m_Mutex);
    return m_VersionCode;
}

std::string FakeLumaUtils::Text(std::string_view key) const
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Texts.find(key);
    return it == m_Texts.end() ? std::string() : it->second;
}

int FakeLumaUtils::Int(std::string_view key) const
{
    std::lock_guard lock(m_Mutex);
    auto it = m_Ints.find(key);
    // A key that was never set reads as 0, just like one set to 0.
    return it == m_Ints.end() ? 0 : it->second;
}

} // namespace platform
