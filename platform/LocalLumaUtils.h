#pragma once

#include "platform/LumaUtils.h"

#include <mutex>
#include <optional>

namespace platform {

// The native helper for the desktop game. The TCF getters read the stored preferences, where the local consent
// stand-in writes its strings. The privacy dialog is kept as a request until the window's own dialog answers it
// through Answer (a button press, on a thread of its own as the helper's would be); web views open in the desktop's
// browser. The version code is taken from the app's version text ("1.2.3" is 10203).
class LocalLumaUtils : public TcfStoreUtils {
public:

    void showPrivacyDialog(const std::string& appName, const std::string& termsUrl, const std::string& privacyUrl,
                           std::shared_ptr<DialogCallback> callback) override;
    void openWebView(const std::string& url, bool isPrivacy) override;
    std::string getCountry() const override;
    int getVersionCode() const override;

    // The dialog that waits for an answer, if any.
    std::optional<DialogRequest> PendingDialog() const;
    // Presses a button of the waiting dialog (kPositiveButton or kNegativeButton) and closes it; false when none
    // waits.
    bool Answer(const std::string& function);

    // "1.2.3" is 10203; parts that are not numbers count 0.
    static int VersionCodeOf(std::string_view version);

protected:
    std::string Text(std::string_view key) const override;
    int Int(std::string_view key) const override;

private:
    mutable std::mutex m_Mutex;
    std::optional<DialogRequest> m_Pending;
    std::shared_ptr<DialogCallback> m_Callback;
};

} // namespace platform
