#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/NativeDialog.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace game {

// Draws, in the desktop game's window, the dialogs that the native helper and the consent SDK would show on a
// phone: it watches the local native helper for a waiting privacy dialog and takes the local consent SDK's form
// requests, shows one dialog at a time, and hands the button pressed back to the stand-in. With auto-accept (the
// scripted runs' option) each is answered positively at once, without drawing. Lives on a persistent object;
// nothing happens when other stand-ins (the tests' fakes) are installed. Main thread only, except the form
// requests, which may come from any thread.
class NativeDialogHost : public engine::Component {
public:
    static inline engine::Ref<NativeDialogHost> Instance;

    // Creates the host once and connects it to the installed local stand-ins.
    static NativeDialogHost* Install(bool autoAccept);

    // The dialog on screen, if any.
    NativeDialog* Current() const { return m_Dialog.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    using FormAnswer = std::function<void(bool consent)>;

    void ShowPrivacyDialog();
    void ShowConsentForm(FormAnswer answer);
    // Shows a dialog; when its template is missing, answers `answerWithoutDialog` at once instead.
    NativeDialog* Open(const NativeDialog::Content& content, std::function<void(bool)> answered,
                       bool answerWithoutDialog);

    bool m_AutoAccept = false;
    engine::Ref<NativeDialog> m_Dialog;
    // Shared with the consent SDK's presenter, which may outlive the host.
    struct FormQueue {
        std::mutex mutex;
        std::deque<FormAnswer> waiting;
    };
    std::shared_ptr<FormQueue> m_Forms = std::make_shared<FormQueue>();
};

} // namespace game
