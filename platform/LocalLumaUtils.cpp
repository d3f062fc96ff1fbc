/*
 * Keeps one privacy dialog request and its callback together under m_Mutex: showPrivacyDialog
 * stores the pair, the window polls PendingDialog, and Answer takes the pair out and reports the
 * button. The remaining calls pass straight through to the engine's application and stored
 * preferences.
 */
#include "platform/LocalLumaUtils.h"

#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/AnswerThread.h"

#include <charconv>

namespace platform {

void LocalLumaUtils::showPrivacyDialog(const std::string& appName, const std::string& termsUrl,
                                       const std::string& privacyUrl, std::shared_ptr<DialogCallback> callback)
{
    // A request made while another still waits replaces it, and the earlier callback is dropped
    // without being called.
    std::lock_guard lock(m_Mutex);
    m_Pending = DialogRequest{appName, termsUrl, privacyUrl};
    m_Callback = std::move(callback);
}

void LocalLumaUtils::openWebView(const std::string& url, bool)
{
    engine::Application::OpenURL(url);
}

std::string LocalLumaUtils::getCountry() const { return engine::Application::Country(); }

int LocalLumaUtils::getVersionCode() const { return VersionCodeOf(engine::Application::Version()); }

std::optional<LumaUtils::DialogRequest> LocalLumaUtils::PendingDialog() const
{
    std::lock_guard lock(m_Mutex);
    return m_Pending;
}

bool LocalLumaUtils::Answer(const std::string& function)
{
    std::shared_ptr<DialogCallback> callback;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Pending)
            return false;
        m_Pending.reset();
        // Request and callback leave together, so a second press finds nothing. The callback runs
        // after the lock is released, since m_Mutex is not recursive and the callback may ask for
        // a new dialog.
        callback = std::move(m_Callback);
    }
    if (callback)
        RunOn(AnswerThread::Other, [&] { callback->onEvent(function); });
    return true;
}

int LocalLumaUtils::VersionCodeOf(std::string_view version)
{
    int code = 0;
    size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const size_t dot = version.find('.', start);
        const std::string_view piece = start <= version.size()
            ? version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)
            : std::string_view{};
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be a number from 0 to 99, so that it fits its two digits: "1.2.3"
        // builds 1, 102, 10203, while "1.100.3" gives 10003.
        if (ec != std::errc() || ptr != piece.data() + piece.size() || value < 0 || value > 99)
            value = 0;
        code = code * 100 + value;
        // After the last dot the start moves past the end, which makes the remaining pieces empty:
        // "1.2" gives 10200.
        start = dot == std::string_view::npos ? version.size() + 1 : dot + 1;
    }
    return code;
}

std::string LocalLumaUtils::Text(std::string_view key) const { return engine::PlayerPrefs::GetString(key, ""); }

int LocalLumaUtils::Int(std::string_view key) const { return engine::PlayerPrefs::GetInt(key, 0); }

} // namespace platform
