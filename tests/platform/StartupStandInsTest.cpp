/*
 * Runs the local and fake replacements for the ads manager, the consent form, the privacy dialog
 * and the attribution service, and checks what each one reports back. The ads managers answer on a
 * thread of their own, so Answers collects their events under a lock and the tests wait for a
 * number of answers before they look. Attribution results are queued for the main thread and
 * arrive when the test drains it. The fixture puts an empty in-memory preferences store in place
 * for each of its tests, since consent and first-launch state outlive the objects under test.
 */
#include "engine/core/MainThread.h"
#include "engine/json/Json.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FakeLumaMaxAdsManager.h"
#include "platform/LocalAttributionService.h"
#include "platform/LocalConsentService.h"
#include "platform/LocalLumaMaxAdsManager.h"
#include "platform/LocalLumaUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Collects the native ads manager's answers from whatever thread sends them.
class Answers : public platform::LumaBackgroundCallback {
public:
    // One event with the thread it came on. The three-field initialisers in onEvent leave the
    // thread at its default, and Add fills it in.
    struct Answer {
        std::string function;
        std::string args;
        std::string args1;
        std::thread::id thread;
    };

    // The shorter event form stores an empty args1, so both overloads end in the same kind of
    // record.
    void onEvent(const std::string& function, const std::string& args) override { Add({function, args, {}}); }
    void onEvent(const std::string& function, const std::string& args, const std::string& args1) override
    {
        Add({function, args, args1});
    }
    // Waits until `count` answers arrived (at most two seconds); the answers so far.
    std::vector<Answer> WaitFor(size_t count)
    {
        // A unique_lock is needed because wait_for releases the mutex while it sleeps; otherwise
        // Add could never store the answer being waited for.
        std::unique_lock lock(m_Mutex);
        // The predicate is tested before sleeping as well, so answers that came earlier are not
        // missed. On a timeout the code goes on and returns what there is, so callers must check
        // the size before they index.
        m_Changed.wait_for(lock, 2s, [&] { return m_Answers.size() >= count; });
        return m_Answers;
    }
    // WaitFor copies everything heard so far, so this can return more names than `count`, and
    // fewer after a timeout.
    std::vector<std::string> Functions(size_t count)
    {
        std::vector<std::string> names;
        for (const auto& a : WaitFor(count))
            names.push_back(a.function);
        return names;
    }

private:
    void Add(Answer answer)
    {
        // This must run in the sender's own call, since a reader could no longer tell which thread
        // delivered the event.
        answer.thread = std::this_thread::get_id();
        {
            std::lock_guard lock(m_Mutex);
            m_Answers.push_back(std::move(answer));
        }
        // Notifying after the inner block has released the lock lets a woken waiter take the mutex
        // at once.
        m_Changed.notify_all();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<Answer> m_Answers;
};

TEST(FakeLumaMaxAdsManager, RecordsEveryCallAndSendsTheNamedCallback)
{
    platform::FakeLumaMaxAdsManager fake;
    EXPECT_FALSE(fake.Fire("OnLumaInterstitialMaxAdLoadedEvent", "{}")) << "no callback before initialize";
    auto answers = std::make_shared<Answers>();
    fake.initialize(true, answers);
    fake.createBanner("b1", "slot", 6, "0,0");
    fake.loadInterstitialMaxAds("u1", "");
    fake.showInterstitial("u1", 1767000000123, "Level_Success", "{}");
    fake.SetInterstitialReady(true);
    EXPECT_TRUE(fake.isInterstitialReady());

    using Call = platform::FakeLumaMaxAdsManager::Call;
    // Arguments are recorded as text, so true becomes "true" and 6 becomes "6". Asking
    // isInterstitialReady leaves an entry, while the test's own steering through
    // SetInterstitialReady and the early Fire leaves none.
    EXPECT_THAT(fake.Calls(), ElementsAre(Call{"initialize", {"true"}}, Call{"createBanner", {"b1", "slot", "6", "0,0"}},
                                          Call{"loadInterstitialMaxAds", {"u1", ""}},
                                          Call{"showInterstitial", {"u1", "1767000000123", "Level_Success", "{}"}},
                                          Call{"isInterstitialReady", {}}));

    ASSERT_TRUE(fake.Fire("OnLumaMaxInterstitialAdLoadFailedEvent", "u1", R"({"code":204})"));
    const auto heard = answers->WaitFor(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].function, "OnLumaMaxInterstitialAdLoadFailedEvent");
    EXPECT_EQ(heard[0].args1, R"({"code":204})");
    // Even the fake sends from another thread, which is why the test waits for the answer before
    // it reads it.
    EXPECT_NE(heard[0].thread, std::this_thread::get_id());
}

TEST(LocalLumaMaxAdsManager, ALoadedAdIsShownPaidAndClosedOnItsOwnThread)
{
    // With both delays at zero the answers come as soon as their thread gets to run, so the test
    // waits on counts and not on time.
    platform::LocalLumaMaxAdsManager manager(0ms, 0ms);
    auto answers = std::make_shared<Answers>();
    manager.initialize(false, answers);
    manager.loadInterstitialMaxAds("u1", "");
    const auto loaded = answers->WaitFor(1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].function, "OnLumaInterstitialMaxAdLoadedEvent");
    EXPECT_NE(loaded[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(manager.isInterstitialReady());
    const engine::Json ad = *engine::ParseJson(loaded[0].args).value;
    EXPECT_EQ(ad["adUnitId"], "u1");

    // The cacheTime from the loaded answer goes back unchanged, as it tells the manager which
    // cached ad to show.
    manager.showInterstitial("u1", ad["cacheTime"].get<int64_t>(), "Level_Success", "{}");
    // Answers is not emptied between steps, so the count of four takes in the load answer plus
    // displayed, paid and hidden.
    EXPECT_THAT(answers->Functions(4),
                ElementsAre("OnLumaInterstitialMaxAdLoadedEvent", "OnLumaMaxInterstitialAdDisplayedEvent",
                            "OnLumaMaxAdRevenuePaidEvent", "OnLumaMaxInterstitialAdHiddenEvent"));
    EXPECT_FALSE(manager.isInterstitialReady());

    // The first show used the ad up. The same unit and cacheTime now find nothing, and the fifth
    // answer is a display failure with its reason in args1.
    manager.showInterstitial("u1", ad["cacheTime"].get<int64_t>(), "Level_Success", "{}");
    const auto failed = answers->WaitFor(5);
    ASSERT_EQ(failed.size(), 5u);
    EXPECT_EQ(failed[4].function, "OnLumaMaxInterstitialAdDisplayFailedEvent");
    EXPECT_EQ((*engine::ParseJson(failed[4].args1).value)["message"], "no such ad in the cache");
}

TEST(LocalLumaMaxAdsManager, AnAbandonedLoadNeverAnswers)
{
    // The 20 ms load delay leaves time to abandon "gone" before its answer is due.
    platform::LocalLumaMaxAdsManager manager(20ms, 0ms);
    auto answers = std::make_shared<Answers>();
    manager.initialize(false, answers);
    manager.loadInterstitialMaxAds("gone", "");
    manager.destroyLoadingInterstitial("gone");
    manager.loadInterstitialMaxAds("kept", "");
    const auto heard = answers->WaitFor(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ((*engine::ParseJson(heard[0].args).value)["adUnitId"], "kept");
    // The pause outlasts the load delay, so a late answer for "gone" would have been counted by
    // now. The WaitFor(1) that follows returns at once, since one answer is already there.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(answers->WaitFor(1).size(), 1u);
}

class DesktopStartupStandIns : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>()); }
    void TearDown() override
    {
        // The main-thread queue and the preferences store are both shared by the whole process.
        // Without this reset, leftovers of one test would reach the next.
        engine::MainThread::Clear();
        engine::PlayerPrefs::SetStore(nullptr);
    }
};

TEST_F(DesktopStartupStandIns, TheConsentFormIsAskedOnceAndItsAnswerStoredWithTheTcfStrings)
{
    struct Case {
        const char* name;
        bool consent;
        const char* purposes;
    };
    // The purposes string has eleven digits, one for each purpose, all 1 after consent and all 0
    // after refusal.
    const Case cases[] = {{"consent", true, "11111111111"}, {"refusal", false, "00000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LocalConsentService service;
        // Both cases run on the same preferences store, so the answer of the first has to be
        // cleared before the second can be asked.
        service.Reset();
        int shown = 0;
        // This presenter answers inside the call, so the form is already dismissed when
        // LoadAndShowConsentFormIfRequired returns.
        service.SetFormPresenter([&](std::function<void(bool)> answer) {
            ++shown;
            answer(c.consent);
        });
        EXPECT_FALSE(service.CanRequestAds());
        // The outer optional tells whether the callback ran at all, the inner one whether it
        // brought an error.
        std::optional<std::optional<platform::ConsentError>> dismissed;
        service.LoadAndShowConsentFormIfRequired([&](std::optional<platform::ConsentError> e) { dismissed = e; });
        ASSERT_TRUE(dismissed.has_value());
        EXPECT_FALSE(dismissed->has_value());
        EXPECT_TRUE(service.CanRequestAds()) << "either answer lets ads be requested";
        // A newly made LocalLumaUtils sees the answer, so it travels through stored state and not
        // through the service object.
        EXPECT_EQ(platform::LocalLumaUtils().getPurposeConsents(), c.purposes);
        service.LoadAndShowConsentFormIfRequired([](std::optional<platform::ConsentError>) {});
        EXPECT_EQ(shown, 1) << "no second form once answered";
    }
}

TEST_F(DesktopStartupStandIns, WithoutAPresenterTheFormConsentsAtOnce)
{
    // With no presenter set, the dismissal callback runs before the call returns, and the answer
    // counts as given.
    platform::LocalConsentService service;
    bool dismissed = false;
    service.LoadAndShowConsentFormIfRequired([&](std::optional<platform::ConsentError>) { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(service.CanRequestAds());
    EXPECT_TRUE(platform::LocalLumaUtils().getGDPRApplies() == 1);
}

// Notes the dialog's answers and the threads they came on.
struct DialogAnswers : platform::LumaUtils::DialogCallback {
    // Nothing here is locked, and the test reads these fields right after Answer returns. It
    // therefore relies on the callback having finished by then, although it ran on another thread.
    void onEvent(const std::string& function) override
    {
        functions.push_back(function);
        otherThread = std::this_thread::get_id() != main;
    }
    void onEvent(const std::string&, const std::string&) override {}
    // Set when the object is built, which happens on the test's thread, so it is the thread that
    // the callback's thread is compared with.
    std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> functions;
    bool otherThread = false;
};

TEST_F(DesktopStartupStandIns, TheDialogWaitsForOneAnswerFromTheWindow)
{
    platform::LocalLumaUtils utils;
    // With no dialog open there is nothing to answer, and the call says so by returning false.
    EXPECT_FALSE(utils.Answer(platform::LumaUtils::kPositiveButton));
    auto callback = std::make_shared<DialogAnswers>();
    utils.showPrivacyDialog("Mahjong", "https://terms", "https://privacy", callback);
    ASSERT_TRUE(utils.PendingDialog());
    EXPECT_EQ(utils.PendingDialog()->privacyUrl, "https://privacy");
    EXPECT_TRUE(utils.Answer(platform::LumaUtils::kNegativeButton));
    // The first answer closes the dialog, so a second one is refused and the callback hears only
    // one button.
    EXPECT_FALSE(utils.Answer(platform::LumaUtils::kNegativeButton));
    EXPECT_THAT(callback->functions, ElementsAre(platform::LumaUtils::kNegativeButton));
    EXPECT_TRUE(callback->otherThread);
}

TEST(LocalLumaUtils, TheVersionCodeFollowsTheVersionText)
{
    // The code is major * 10000 + minor * 100 + patch: "2.10" gives 2 * 10000 + 10 * 100 = 21000.
    // Missing parts count as 0, and so does a part that is not a number, which still keeps its
    // place: "1.x.3" gives 10003.
    const std::pair<const char*, int> cases[] = {{"1.2.3", 10203}, {"2.10", 21000}, {"1.0.7", 10007},
                                                 {"", 0},          {"1.x.3", 10003}, {"3", 30000}};
    for (const auto& [version, code] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(platform::LocalLumaUtils::VersionCodeOf(version), code);
    }
}

TEST_F(DesktopStartupStandIns, AttributionCallsTheFirstStartOfTheInstallTheFirstLaunchAndLogsEvents)
{
    // The process id keeps runs side by side out of each other's folder, and the removal below
    // clears what an earlier run with the same id left behind.
    const auto folder = std::filesystem::temp_directory_path() / ("mahjong-attribution-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto log = std::make_shared<platform::JsonLinesLog>(folder.string());

    std::vector<bool> firstLaunches;
    // Each pass stands for one start of the app: the service is new but the preferences stay, so
    // the first pass reports a first launch and the second does not.
    for (int start = 0; start < 2; ++start) {
        platform::LocalAttributionService service(log);
        std::vector<int> statusCodes;
        platform::ConversionListener listener;
        listener.onConversionDataSuccess = [&](const std::string& text) {
            firstLaunches.push_back((*engine::ParseJson(text).value)["is_first_launch"].get<bool>());
        };
        service.SetRequestResponseHandler([&](int code) { statusCodes.push_back(code); });
        service.InitSDK("key", "", listener);
        service.StartSDK();
        // Before the drain the list holds only the results of earlier passes: 0 entries in the
        // first pass, 1 in the second.
        EXPECT_TRUE(firstLaunches.size() == static_cast<size_t>(start)) << "delivered on the main thread, later";
        // The drain has to stay inside the loop, because the handlers hold references to
        // statusCodes, which ends with the pass.
        engine::MainThread::Drain();
        EXPECT_THAT(statusCodes, ElementsAre(200));
    }
    EXPECT_THAT(firstLaunches, ElementsAre(true, false));

    platform::LocalAttributionService service(log);
    EXPECT_EQ(service.GetAppsFlyerId(), service.GetAppsFlyerId());
    service.SendEvent("aeo_troas", {{"af_currency", "USD"}, {"af_revenue", "0.015"}});
    std::ifstream in(folder / platform::JsonLinesLog::kFileName);
    std::string line;
    // The event is the first line of the log, so the two starts above wrote nothing to it.
    ASSERT_TRUE(std::getline(in, line));
    const engine::Json record = *engine::ParseJson(line).value;
    EXPECT_EQ(record["source"], "attribution");
    EXPECT_EQ(record["event"], "aeo_troas");
    EXPECT_EQ(record["values"]["af_revenue"], "0.015");
    std::filesystem::remove_all(folder);
}

} // namespace
