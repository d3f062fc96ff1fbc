#pragma once

#include "platform/AnswerThread.h"
#include "platform/LumaUtils.h"

#include <map>
#include <mutex>
#include <vector>

namespace platform {

// The native helper for tests: records every dialog and web view, presses the dialog's buttons when the test says
// so (on the thread it picks, as often as it likes), and answers the TCF getters from values the test stores.
class FakeLumaUtils : public TcfStoreUtils {
public:
    struct WebView {
        std::string url;
        bool isPrivacy = false;
        bool operator==(const WebView&) const = default;
    };

    void showPrivacyDialog(const std::string& appName, const std::string& termsUrl, const std::string& privacyUrl,
                           std::shared_ptr<DialogCallback> callback) override;
    void openWebView(const std::string& url, bool isPrivacy) override;
    std::string getCountry() const override;
    int getVersionCode() const override;

    // Sends `function` to the latest dialog's callback; false when no dialog was shown.
    bool PressButton(const std::string& function, AnswerThread thread = AnswerThread::Other);
    std::vector<DialogRequest> Dialogs() const;
    std::vector<WebView> WebViews() const;

    void SetText(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetCountry(std::string country);
    void SetVersionCode(int code);

protected:
    std::string Text(std::string_view key) const override;
    int Int(std::string_view key) const override;

private:
    mutable std::mutex m_Mutex;
    std::vector<DialogRequest> m_Dialogs;
    std::shared_ptr<DialogCallback> m_Callback;
    std::vector<WebView> m_WebViews;
    std::map<std::string, std::string, std::less<>> m_Texts;
    std::map<std::string, int, std::less<>> m_Ints;
    std::string m_Country = "US";
    int m_VersionCode = 1;
};

} // namespace platform
