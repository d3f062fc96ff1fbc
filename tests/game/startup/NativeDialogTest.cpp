/*
 * Runs the start-up with the local dialog helper and consent service in place of the fixture's
 * fakes, and checks how the privacy notice and the consent form are shown, answered and stored.
 * Each test first installs the dialog host, either drawing or answering by itself, and only then
 * launches the first scene. It steps frames until a dialog, a log line or a stored preference
 * appears, taps where an answer is needed, and reads the outcome from the preferences and the
 * captured log.
 */
#include "tests/game/startup/StartupFixture.h"

#include "engine/assets/Resources.h"
#include "engine/render/Presenter.h"
#include "engine/ui/PointerInput.h"
#include "game/core/NativeDialog.h"
#include "game/core/NativeDialogHost.h"
#include "platform/LocalConsentService.h"
#include "platform/LocalLumaUtils.h"
#include "sdk/core/LumafenSettings.h"
#include "sdk/core/PrivacyManager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>

namespace startuptest {
namespace {

// The desktop game's dialogs: the local native helper and consent SDK, drawn by the window's dialog host.
class NativeDialogTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::Application::ClearOpenedUrls();
        // The base SetUp makes its fakes current, so the local services must be set after it. The
        // base TearDown resets both, so nothing is undone here.
        platform::LumaUtils::SetCurrent(localUtils);
        platform::ConsentService::SetCurrent(localConsent);
    }
    void TearDown() override
    {
        engine::Application::ClearOpenedUrls();
        StartupTest::TearDown();
    }

    // A tap at a point given from the screen's centre in reference units.
    void Tap(engine::Vector2 fromCentre)
    {
        // The centre of the 1080 by 1920 reference screen is (540, 960), so a tap at {210, -390}
        // lands on (750, 570).
        engine::PointerInput::PressAtReference({540 + fromCentre.x, 960 + fromCentre.y});
        engine::PointerInput::ReleaseAtReference({540 + fromCentre.x, 960 + fromCentre.y});
    }
    // Null both when no host exists and when the host shows nothing, so tests can poll it from the
    // first frame.
    game::NativeDialog* Dialog() const
    {
        return game::NativeDialogHost::Instance ? game::NativeDialogHost::Instance->Current() : nullptr;
    }

    std::shared_ptr<platform::LocalLumaUtils> localUtils = std::make_shared<platform::LocalLumaUtils>();
    std::shared_ptr<platform::LocalConsentService> localConsent = std::make_shared<platform::LocalConsentService>();
};

TEST_F(NativeDialogTest, TheNoticeIsDrawnInTheWindowAndADoubleTapContinuesOnce)
{
    game::NativeDialogHost::Install(false);
    Launch();
    // StepUntil returns the seconds that passed, or -1 at the limit. The bound of 0.5 therefore
    // demands that the dialog appears within a second, but not in the first half of it.
    ASSERT_GE(StepUntil([this] { return Dialog() != nullptr; }, 1), 0.5);
    game::NativeDialog* dialog = Dialog();
    const auto& settings = Lumafen::LumafenSettings::Instance();
    EXPECT_EQ(dialog->Title->GetText(), engine::Application::ProductName());
    EXPECT_EQ(dialog->LinkLabels[0]->GetText(), "Terms of Service");
    EXPECT_EQ(dialog->LinkLabels[1]->GetText(), "Privacy Policy");

    // The box is drawn over the loading screen.
    const auto picture = engine::Presenter::RenderOffscreen();
    ASSERT_TRUE(picture);
    const engine::Color centre = picture->PixelAt(120, 1210);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.85f);

    // The privacy link opens in the browser and leaves the dialog up.
    Tap({0, -160});
    StepFrames(1);
    EXPECT_THAT(engine::Application::OpenedUrls(), ::testing::ElementsAre(settings.PrivacyPolicyUrl));
    // Comparing the pointer shows that the same dialog stayed open, not that another took its
    // place.
    ASSERT_EQ(Dialog(), dialog);

    // Two taps on the positive button in one frame.
    Tap({210, -390});
    // No frame is stepped between the two taps, so the second arrives before the game has had a
    // frame to act on the first.
    Tap({210, -390});
    StepFrames(1);
    ASSERT_GE(StepUntil([] { return engine::PlayerPrefs::GetInt(Lumafen::PrivacyManager::PrivacyPolicyShown, 0) == 1; },
                        1),
              0);
    // Gives a second answer time to show its effect before the end of the flow is counted.
    StepFrames(2);
    EXPECT_EQ(Dialog(), nullptr);
    const auto lines = log.Texts(engine::LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Privacy and ATT Flow End"), 1);
}

TEST_F(NativeDialogTest, TheConsentFormIsAskedInTheWindowAndItsAnswerIsKept)
{
    game::NativeDialogHost::Install(false);
    // With the notice marked as shown, the first dialog to appear is the consent form.
    engine::PlayerPrefs::SetInt(Lumafen::PrivacyManager::PrivacyPolicyShown, 1);
    Launch();
    StepFrames(1);
    AnswerAnalytics();
    ASSERT_GE(StepUntil([this] { return Dialog() != nullptr; }, 2), 0);
    EXPECT_EQ(Dialog()->PositiveLabel->GetText(), "Consent");
    // Ads must not start loading while the question is still open.
    EXPECT_FALSE(log.Contains("Load Ad"));

    // This is the button opposite the positive one at +210. Refusing still lets the ads load, but
    // the purposes are stored as zeros.
    Tap({-210, -390});
    ASSERT_GE(StepUntil([this] { return log.Contains("Load Ad"); }, 2), 0);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString(platform::TcfKeys::PurposeConsents, ""), "00000000000");
}

TEST_F(NativeDialogTest, AutoAcceptAnswersBothDialogsWithoutDrawing)
{
    game::NativeDialogHost::Install(true);
    Launch();
    AnswerAnalytics();
    bool drawn = false;
    ASSERT_GE(StepUntil(
                  [&] {
                      // Runs before each step and remembers a sighting, so a dialog that is gone
                      // again by the end still fails the test.
                      drawn = drawn || Dialog() != nullptr;
                      // Dependency checks can come up again during the flow, and each has to be
                      // answered or the start-up would wait.
                      if (analytics->PendingDependencyChecks() > 0)
                          AnswerAnalytics();
                      return InGame() && log.Contains("Load Ad");
                  },
                  4),
              0);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Lumafen::PrivacyManager::PrivacyPolicyShown, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(platform::TcfKeys::PurposeConsents, ""), "11111111111");
}

// A build without the dialog's template cannot ask: the notice counts as read so the game goes on, but a consent the
// player never saw is not recorded as given.
TEST_F(NativeDialogTest, WithoutTheDialogTemplateOnlyTheNoticeIsAnsweredPositively)
{
    game::NativeDialogHost::Install(false);
    // Replaces the template before Launch with a bare object that has no dialog on it.
    engine::Resources::RegisterTemplate(game::NativeDialog::TemplatePath,
                                        [] { return engine::Object::Create("NoDialog"); });
    Launch();
    AnswerAnalytics();
    ASSERT_GE(StepUntil(
                  [&] {
                      if (analytics->PendingDependencyChecks() > 0)
                          AnswerAnalytics();
                      // Waits for the key and not for a value, because a refusal has to be written
                      // too; an absent key would mean that the question was never settled.
                      return engine::PlayerPrefs::HasKey(platform::TcfKeys::PurposeConsents);
                  },
                  4),
              0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Lumafen::PrivacyManager::PrivacyPolicyShown, 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(platform::TcfKeys::PurposeConsents, ""), "00000000000");
    EXPECT_TRUE(log.Contains("NativeDialogHost: the template \"Prefabs/NativeDialog\" is missing; answering the "
                             "dialog negatively"));
}

} // namespace
} // namespace startuptest
