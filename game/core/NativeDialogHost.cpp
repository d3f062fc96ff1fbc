/*
 * Turns privacy requests and consent form requests into one dialog at a time. Install creates the
 * host and registers a presenter that only queues a form's answer callback under the queue's
 * mutex; Update takes the callbacks out on the main thread. In a frame with no dialog on screen,
 * Update looks for a privacy request first and for the oldest waiting form after that. Unless
 * auto-accept answers straight away, both kinds go through Open.
 */
#include "game/core/NativeDialogHost.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "platform/LocalConsentService.h"
#include "platform/LocalLumaUtils.h"
#include "sdk/core/LumafenSettings.h"

#include <utility>

namespace game {

namespace {

std::shared_ptr<platform::LocalLumaUtils> LocalUtils()
{
    // Null when another implementation is installed, which makes Update skip the privacy step.
    return std::dynamic_pointer_cast<platform::LocalLumaUtils>(platform::LumaUtils::Current());
}

} // namespace

NativeDialogHost* NativeDialogHost::Install(bool autoAccept)
{
    if (!Instance) {
        engine::Object* object = engine::Object::Create("NativeDialogHost");
        engine::Object::DontDestroyOnLoad(object);
        Instance = object->AddComponent<NativeDialogHost>();
    }
    NativeDialogHost* host = Instance.Get();
    // Set on every call, so a later Install also changes the option of a host that already exists.
    host->m_AutoAccept = autoAccept;
    if (auto consent = std::dynamic_pointer_cast<platform::LocalConsentService>(platform::ConsentService::Current())) {
        // Held weakly, because a presenter that owned the queue would go on collecting answers
        // after the host is gone, with nobody to take them out.
        std::weak_ptr<FormQueue> forms = host->m_Forms;
        consent->SetFormPresenter([forms](FormAnswer answer) {
            if (auto queue = forms.lock()) {
                std::lock_guard lock(queue->mutex);
                queue->waiting.push_back(std::move(answer));
            } else {
                // Nobody is left to ask: no consent was given.
                answer(false);
            }
        });
    }
    return host;
}

void NativeDialogHost::OnDestroy()
{
    if (auto consent = std::dynamic_pointer_cast<platform::LocalConsentService>(platform::ConsentService::Current()))
        consent->SetFormPresenter(nullptr);
    if (Instance.Get() == this)
        Instance = nullptr;
}

void NativeDialogHost::Update()
{
    // Nothing here resets m_Dialog: the reference has to read as empty once Press has destroyed
    // the dialog, or no later request would be shown.
    if (m_Dialog)
        return;
    if (auto utils = LocalUtils(); utils && utils->PendingDialog()) {
        ShowPrivacyDialog();
        return;
    }
    FormAnswer answer;
    {
        // The lock covers only the queue. The answer runs after it is released, so a callback that
        // asks for another form can queue it without a deadlock.
        std::lock_guard lock(m_Forms->mutex);
        if (m_Forms->waiting.empty())
            return;
        answer = std::move(m_Forms->waiting.front());
        m_Forms->waiting.pop_front();
    }
    ShowConsentForm(std::move(answer));
}

void NativeDialogHost::ShowPrivacyDialog()
{
    auto utils = LocalUtils();
    // Update has just checked that the helper and its request exist, so neither is tested again;
    // call this only after such a check.
    const auto request = utils->PendingDialog();
    // The shared pointer in the lambda keeps the helper alive until the button is pressed, which
    // may be many frames later.
    auto press = [utils](bool positive) {
        utils->Answer(positive ? platform::LumaUtils::kPositiveButton : platform::LumaUtils::kNegativeButton);
    };
    if (m_AutoAccept) {
        press(true);
        return;
    }
    Open({request->appName,
          "Welcome! Before you play, please take a moment to read how we handle your data in our Terms of Service "
          "and Privacy Policy. You can open both again from the settings.",
          {{"Terms of Service", request->termsUrl}, {"Privacy Policy", request->privacyUrl}},
          "Accept",
          "Decline"},
         press, true);
}

void NativeDialogHost::ShowConsentForm(FormAnswer answer)
{
    if (m_AutoAccept) {
        answer(true);
        return;
    }
    Open({"Your data, your choice",
          "We and our partners store and read data on your device to show you personalised ads and to measure "
          "them. Do you consent?",
          {{"Privacy Policy", Lumafen::LumafenSettings::Instance().PrivacyPolicyUrl}},
          "Consent",
          "Do not consent"},
         std::move(answer), false);
}

NativeDialog* NativeDialogHost::Open(const NativeDialog::Content& content, std::function<void(bool)> answered,
                                     bool answerWithoutDialog)
{
    engine::Object* root = engine::Resources::HasTemplate(NativeDialog::TemplatePath)
        ? engine::Resources::Instantiate(NativeDialog::TemplatePath)
        : nullptr;
    NativeDialog* dialog = root ? root->GetComponent<NativeDialog>() : nullptr;
    if (!dialog) {
        // Without a dialog to draw the player could never go on: the notice counts as read, but a consent that was
        // never asked is not given.
        engine::Log::Error("NativeDialogHost: the template \"{}\" is missing; answering the dialog {}",
                           NativeDialog::TemplatePath, answerWithoutDialog ? "positively" : "negatively");
        answered(answerWithoutDialog);
        return nullptr;
    }
    // Keeps the dialog through a scene change; losing it there would leave the request unanswered.
    engine::Object::DontDestroyOnLoad(root);
    dialog->Show(content, std::move(answered));
    m_Dialog = dialog;
    return dialog;
}

} // namespace game
