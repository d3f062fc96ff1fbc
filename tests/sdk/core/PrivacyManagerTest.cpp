/*
 * Checks the privacy notice, the consent flow with its retries, and the readers of the stored
 * consent values. In the notice flow a request goes out through the event hub, a handler opens the
 * dialog, and a button press stores the answer and continues. The consent flow asks for an update,
 * shows a form if needed, and calls back on success; a failure schedules another attempt. The
 * notice flow has to run first because it takes the main thread's context. Answers may come from
 * another thread, so tests step frames before they look at the outcome.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/PrivacyManager.h"
#include "tests/sdk/support/StartupProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using engine::PlayerPrefs;
using Lumafen::LumaEventHandler;
using Lumafen::PrivacyManager;
using platform::AnswerThread;
using platform::ConsentError;
using platform::LumaUtils;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

// Subscribes no handler by itself, so each test chooses between the dialog, a handler of its own
// and none at all.
class PrivacyNoticeTest : public StartupProcess {
protected:
    // The game's side of the notice: on the hub's request, the native dialog with the continuation.
    void ShowDialogOnRequest()
    {
        // The handler passes the continuation on and does not call it, so the flow waits for a
        // button and does not end when the handler returns.
        LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Subscribe([](const std::function<void()>& next) {
            PrivacyManager::ShowPrivacyDialog("Mahjong", "https://terms", "https://privacy", next);
        });
    }

    int flowEnds = 0;
};

TEST_F(PrivacyNoticeTest, EitherButtonStoresTheAnswerAndContinuesOnTheMainThread)
{
    for (const char* button : {LumaUtils::kPositiveButton, LumaUtils::kNegativeButton}) {
        SCOPED_TRACE(button);
        // Both buttons are tried in one process. With the first round's answer still stored, the
        // second would continue at once and open no dialog.
        PlayerPrefs::DeleteKey(PrivacyManager::PrivacyPolicyShown);
        flowEnds = 0;
        LumaEventHandler::ResetProcessState();
        ShowDialogOnRequest();
        const auto mainThread = std::this_thread::get_id();
        // A default thread id matches no running thread, so the comparison below also fails if the
        // callback never ran.
        std::thread::id ranOn;
        PrivacyManager::InitializePrivacyFlow([&] {
            ++flowEnds;
            ranOn = std::this_thread::get_id();
        });
        ASSERT_FALSE(utils->Dialogs().empty());
        EXPECT_EQ(utils->Dialogs().back().appName, "Mahjong");
        EXPECT_EQ(flowEnds, 0);

        ASSERT_TRUE(utils->PressButton(button, AnswerThread::Other));
        EXPECT_EQ(flowEnds, 0) << "the answer waits for the main thread";
        StepFrames(1);
        EXPECT_EQ(flowEnds, 1);
        EXPECT_EQ(ranOn, mainThread);
        // Holds for the negative button too: the value says that the notice was answered, not that
        // it was accepted.
        EXPECT_TRUE(PrivacyManager::IsPrivacyObtained());
    }
}

TEST_F(PrivacyNoticeTest, ADoubleTapOnTheDialogContinuesOnce)
{
    ShowDialogOnRequest();
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    // Both presses come before a frame has run, so the second arrives while the first is still
    // waiting for the main thread. Ignoring presses after the flow has ended would not be enough.
    utils->PressButton(LumaUtils::kPositiveButton, AnswerThread::Other);
    utils->PressButton(LumaUtils::kPositiveButton, AnswerThread::Other);
    StepFrames(2);
    EXPECT_EQ(flowEnds, 1);
}

TEST_F(PrivacyNoticeTest, ADoubleTapRunsTheDialogsOwnContinuationOnce)
{
    int continued = 0;
    // An empty continuation is accepted. The call is here for the main thread's context, without
    // which the presses below would not wait for a frame.
    PrivacyManager::InitializePrivacyFlow(nullptr);
    // Opened directly and not through the hub, so the continuation under test is the dialog's own
    // and the flow's guard plays no part.
    PrivacyManager::ShowPrivacyDialog("Mahjong", "https://terms", "https://privacy", [&] { ++continued; });
    // Two different buttons, which shows that the once-only rule covers the whole dialog and not
    // each button separately.
    utils->PressButton(LumaUtils::kNegativeButton, AnswerThread::Other);
    utils->PressButton(LumaUtils::kPositiveButton, AnswerThread::Other);
    StepFrames(1);
    EXPECT_EQ(continued, 1);
}

TEST_F(PrivacyNoticeTest, AGameHandlerThatCallsTheContinuationTwiceContinuesOnce)
{
    LumaEventHandler::OnShowPrivacyPolicyFlowEvent.Subscribe([](const std::function<void()>& next) {
        next();
        next();
    });
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    // No frame is stepped: a handler that calls the continuation directly ends the flow inside
    // InitializePrivacyFlow.
    EXPECT_EQ(flowEnds, 1);
}

TEST_F(PrivacyNoticeTest, OtherDialogEventsAreIgnored)
{
    ShowDialogOnRequest();
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    // A name that is neither of the two buttons. It must not continue the flow, and it must not
    // store an answer, or the notice would be skipped on the next launch.
    utils->PressButton("OnDialogDismissed", AnswerThread::Other);
    StepFrames(1);
    EXPECT_EQ(flowEnds, 0);
    EXPECT_FALSE(PrivacyManager::IsPrivacyObtained());
}

TEST_F(PrivacyNoticeTest, WithoutAHandlerTheFlowStoresTheAnswerAndContinuesAtOnce)
{
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    EXPECT_EQ(flowEnds, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrivacyManager::PrivacyPolicyShown), 1);
}

TEST_F(PrivacyNoticeTest, TheNextLaunchSkipsTheNoticeUntilConsentIsReset)
{
    ShowDialogOnRequest();
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    utils->PressButton(LumaUtils::kNegativeButton);
    StepFrames(1);
    ASSERT_EQ(flowEnds, 1);

    // The stored answer survives the restart. The handler is subscribed again, so a missing dialog
    // is due to that answer and not to a missing handler.
    RestartApp();
    ShowDialogOnRequest();
    // Compared as a difference, so dialogs recorded before this point do not matter.
    const size_t dialogs = utils->Dialogs().size();
    PrivacyManager::InitializePrivacyFlow([&] { ++flowEnds; });
    EXPECT_EQ(flowEnds, 2) << "answered at once";
    EXPECT_EQ(utils->Dialogs().size(), dialogs);

    // Clears the stored notice answer and also resets the consent SDK, here once.
    PrivacyManager::ResetConsent();
    EXPECT_FALSE(PrivacyManager::IsPrivacyObtained());
    EXPECT_EQ(consent->Resets(), 1);
}

// One consent attempt as the consent SDK plays it, and what the attempt reports.
struct AttemptCase {
    const char* name;
    bool canAtStart;
    // An empty optional means that the update was answered without an error; formError follows the
    // same rule.
    std::optional<ConsentError> updateError;
    bool canAfterUpdate;
    // When false, Play checks that no form is waiting and stops there, so formError and
    // canAfterForm are not used.
    bool formShown;
    std::optional<ConsentError> formError;
    bool canAfterForm;
    // Looked for as part of the log line, so the prefix in front of it is left out.
    const char* expectedLine;
    // Decides two expectations: one completion and no retry counted, or no completion and one
    // retry counted.
    bool succeeds;
};

// The first row succeeds at the start, yet its update and form are still answered, and those
// answers must add no second result. The last row has no error at all: a form that closes normally
// still counts as failed while ads may not be requested.
const AttemptCase kAttempts[] = {
    {"consent held from before", true, std::nullopt, true, true, std::nullopt, true,
     "result: SUCCESS, message: Previous success", true},
    {"no form needed", false, std::nullopt, true, false, std::nullopt, false,
     "result: SUCCESS, message: First success, no form", true},
    {"form answered", false, std::nullopt, false, true, std::nullopt, true,
     "result: SUCCESS, message: Consent form success", true},
    {"update fails", false, ConsentError{2, "network down"}, false, false, std::nullopt, false,
     "result: FAIL, message: network down", false},
    {"form fails", false, std::nullopt, false, true, ConsentError{5, "form broken"}, false,
     "result: FORM_FAIL, message: form broken", false},
    {"form closed without consent", false, std::nullopt, false, true, std::nullopt, false,
     "result: FORM_FAIL, message: Consent form closed, ads may still not be requested", false},
};

class ConsentFlowTest : public StartupProcess {
protected:
    void SetUp() override
    {
        StartupProcess::SetUp();
        StatusManagerContext();
    }
    // The start chain runs after the notice flow, which takes the main thread's context.
    void StatusManagerContext() { PrivacyManager::InitializePrivacyFlow(nullptr); }
    // Starts the flow and plays one attempt of the case on the consent SDK's thread, with frames after each answer.
    void Play(const AttemptCase& c)
    {
        // The permission is changed before the start and again before each answer, so every step
        // of the flow meets the value its row gives for that moment.
        consent->SetCanRequestAds(c.canAtStart);
        PrivacyManager::InitializeUMPAndATTFlow([this] { ++flowCompletions; });
        StepFrames(1);
        consent->SetCanRequestAds(c.canAfterUpdate);
        // A failed ASSERT leaves only this helper and not the test that called it, so the caller's
        // own checks still run and may fail as well.
        ASSERT_TRUE(consent->AnswerUpdate(c.updateError));
        StepFrames(2);
        if (!c.formShown) {
            EXPECT_EQ(consent->PendingForms(), 0);
            return;
        }
        consent->SetCanRequestAds(c.canAfterForm);
        ASSERT_TRUE(consent->AnswerForm(c.formError));
        StepFrames(2);
    }

    int flowCompletions = 0;
};

TEST_F(ConsentFlowTest, EachAttemptReportsOneResult)
{
    for (const auto& c : kAttempts) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        flowCompletions = 0;
        Play(c);
        EXPECT_TRUE(log.Contains(c.expectedLine));
        size_t results = 0;
        // Each comparison adds 0 or 1. Counting the results, beyond finding the expected one,
        // catches an attempt that reports twice.
        for (const auto& line : log.Texts(engine::LogLevel::Info))
            results += line.find("InitializeGoogleUMPFlow result:") != std::string::npos;
        EXPECT_EQ(results, 1u);
        EXPECT_EQ(flowCompletions, c.succeeds ? 1 : 0);
        EXPECT_EQ(PrivacyManager::RetryAttempt(), c.succeeds ? 0 : 1);
        // A failed attempt leaves a retry waiting; a fresh process starts the next case clean.
        RestartApp();
        StatusManagerContext();
    }
}

TEST_F(ConsentFlowTest, FailuresAreRetriedWithBackOffUntilOneSucceeds)
{
    engine::LogCapture log;
    PrivacyManager::InitializeUMPAndATTFlow([this] { ++flowCompletions; });
    std::vector<double> gaps;
    // The wait doubles with each failure from 2 seconds and stops growing at 64. The sixth failure
    // reaches 64, and the seventh would be 128 but stays at 64. The limit of 70 seconds leaves a
    // little room above the longest wait.
    for (int failure = 0; failure < 7; ++failure) {
        ASSERT_TRUE(consent->AnswerUpdate(ConsentError{1, "offline"}));
        // Read after the failure is answered and before time moves on, so the next increase can
        // only be the retry.
        const int before = consent->Updates();
        gaps.push_back(StepUntil([&] { return consent->Updates() > before; }, 70));
    }
    // Time advances in frames, so a measured wait can miss the whole second by a fraction.
    for (size_t i = 0; i < gaps.size(); ++i)
        gaps[i] = std::round(gaps[i]);
    EXPECT_THAT(gaps, ElementsAre(2, 4, 8, 16, 32, 64, 64));
    EXPECT_EQ(PrivacyManager::RetryAttempt(), 7);
    EXPECT_TRUE(log.Contains("[Privacy] InitializeGoogleUMPFlow 7 "));

    consent->SetCanRequestAds(true);
    utils->SetText(platform::TcfKeys::PurposeConsents, "1111111111");
    consent->AnswerUpdate();
    StepFrames(2);
    EXPECT_EQ(flowCompletions, 1);
    // Success sets the counter back to 0, although it stood at 7 just before.
    EXPECT_EQ(PrivacyManager::RetryAttempt(), 0);
    EXPECT_TRUE(log.Contains("[Privacy] GoogleUMP Purpose Consent: True, IsAttDetermined: True "));
}

TEST_F(ConsentFlowTest, AFormClosedWithoutConsentIsTriedAgainAndTheChainGoesOn)
{
    PrivacyManager::InitializeUMPAndATTFlow([this] { ++flowCompletions; });
    consent->AnswerUpdate();
    StepFrames(2);
    // Answers without an error while ads are still not allowed, which is treated as a failure and
    // must not complete the flow.
    consent->AnswerForm();
    StepFrames(2);
    ASSERT_EQ(flowCompletions, 0);
    const int before = consent->Updates();
    // Closing the form without consent waits the same 2 seconds as a first failed update.
    EXPECT_NEAR(StepUntil([&] { return consent->Updates() > before; }, 5), 2.0, 0.1);

    consent->AnswerUpdate();
    StepFrames(2);
    // Allowed only after the second update was answered, so this success comes through the form
    // and not from the start of the attempt.
    consent->SetCanRequestAds(true);
    consent->AnswerForm();
    StepFrames(2);
    EXPECT_EQ(flowCompletions, 1);
}

struct ConsentStringCase {
    const char* purposes;
    bool consent;
};

TEST_F(ConsentFlowTest, UserConsentMeansNoPurposeRefused)
{
    // Nothing stored (first launch, after a reset) is no consent.
    const ConsentStringCase cases[] = {{"1111111111", true}, {"1111011111", false}, {"", false}, {"0", false}};
    // A single 0 is enough to refuse: in "1111011111" it is the fifth of ten. The empty text
    // contains no 0 either, so it has to be turned down by a rule of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purposes);
        utils->SetText(platform::TcfKeys::PurposeConsents, c.purposes);
        EXPECT_EQ(PrivacyManager::HasUserConsent(), c.consent);
    }
}

TEST_F(ConsentFlowTest, TheReadableDumpListsEveryValueInOrder)
{
    // Five values are set and the rest are left out, so the expected text also fixes how missing
    // ones read: numbers as 0, texts as empty. Their lines are still printed.
    utils->SetInt(platform::TcfKeys::CmpSdkID, 300);
    utils->SetInt(platform::TcfKeys::GdprApplies, 1);
    utils->SetText(platform::TcfKeys::PublisherCC, "DE");
    utils->SetText(platform::TcfKeys::PurposeConsents, "1101");
    // Stored under a key that ends in 0, while the dump prints the name without that digit.
    utils->SetText("IABTCF_PublisherRestrictions0", "2_1");
    EXPECT_EQ(PrivacyManager::GetHumanReadableTCString(),
              "IABTCF_CmpSdkID: 300\nIABTCF_CmpSdkVersion: 0\nIABTCF_PolicyVersion: 0\nIABTCF_gdprApplies: 1\n"
              "IABTCF_PublisherCC: DE\nIABTCF_PurposeOneTreatment: 0\nIABTCF_UseNonStandardTexts: 0\n"
              "IABTCF_TCString: \nIABTCF_VendorConsents: \nIABTCF_VendorLegitimateInterests: \n"
              "IABTCF_PurposeConsents: 1101\nIABTCF_PurposeLegitimateInterests: \nIABTCF_SpecialFeaturesOptIns: \n"
              "IABTCF_PublisherRestrictions: 2_1\nIABTCF_PublisherConsent: \n"
              "IABTCF_PublisherLegitimateInterests: \nIABTCF_PublisherCustomPurposesConsents: \n"
              "IABTCF_PublisherCustomPurposesLegitimateInterests: \n");
}

TEST_F(ConsentFlowTest, PolicyPagesOpenTheSettingsLinks)
{
    // The two pages are opened with different flags, so the expected list checks the flag of each
    // page along with its link and the order.
    PrivacyManager::ShowPrivacyPolicyView();
    PrivacyManager::ShowTermsOfServiceView();
    using W = platform::FakeLumaUtils::WebView;
    EXPECT_THAT(utils->WebViews(), ElementsAre(W{"https://lumafen.example/privacy-policy.html", true},
                                               W{"https://lumafen.example/terms-of-service.html", false}));
}

TEST_F(ConsentFlowTest, APrivacyOptionsErrorIsLoggedAndTheCallbackStillRuns)
{
    engine::LogCapture log;
    consent->SetPrivacyOptionsRequired(true);
    // Starts empty, so a callback that never ran can be told from one that reported false.
    std::optional<bool> required;
    PrivacyManager::ShowPrivacyOptionsForm([&](bool r) { required = r; });
    consent->AnswerPrivacyOptionsForm(ConsentError{3, "no form"});
    StepFrames(1);
    EXPECT_EQ(required, true);
    EXPECT_TRUE(log.Contains("[LMLog] Error showing privacy options form with error: no form "));
}

} // namespace
} // namespace sdktest
