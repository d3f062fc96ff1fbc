/*
 * Checks push messaging: its one-time start, the logging of tokens and messages, the notification
 * permission and the topic subscriptions. The fakes hold each request until the test answers it,
 * on the main or another thread, so the state before and after an answer can be compared. Topic
 * answers take effect only when StepFrames runs a frame, and successful ones update the topic list
 * stored in PlayerPrefs. Log lines are compared in full, as they are the only visible result of
 * several calls.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/FakePermissionService.h"
#include "sdk/core/FirebaseMessage.h"
#include "sdk/core/LumaEventHandler.h"
#include "tests/sdk/support/AnalyticsProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Lumafen::FirebaseMessage;
using ::testing::ElementsAre;

namespace sdktest {
namespace {

using Result = FirebaseMessage::PermissionResult;

class FirebaseMessageTest : public AnalyticsProcess {
protected:
    // The base fixture is set up first, then the permission fake is installed as the current
    // service.
    void SetUp() override
    {
        AnalyticsProcess::SetUp();
        platform::PermissionService::SetCurrent(permissions);
    }
    void TearDown() override
    {
        AnalyticsProcess::TearDown();
        // The current service is global, so it is cleared after the base teardown to keep this
        // test's fake from reaching the next test.
        platform::PermissionService::SetCurrent(nullptr);
    }
    // Returns info lines only. Errors do not show up here and need a check of their own.
    std::vector<std::string> Lines(const engine::LogCapture& log) const { return log.Texts(engine::LogLevel::Info); }

    std::shared_ptr<platform::FakePermissionService> permissions = std::make_shared<platform::FakePermissionService>();
};

TEST_F(FirebaseMessageTest, StartsOncePerProcess)
{
    int raised = 0;
    // Subscribed before the first Initialize, because the event is raised during that call. The
    // second Initialize must neither raise it again nor log another line.
    Lumafen::LumaEventHandler::OnMessageInitializedEvent.Subscribe([&] { ++raised; });
    engine::LogCapture log;
    FirebaseMessage::Initialize();
    FirebaseMessage::Initialize();
    EXPECT_TRUE(FirebaseMessage::IsInitialized());
    EXPECT_TRUE(push->HasTokenHandler());
    EXPECT_TRUE(push->HasMessageHandler());
    EXPECT_EQ(raised, 1);
    EXPECT_THAT(Lines(log), ElementsAre("[LMLog] [FirebaseMessage] Initialize "));
}

TEST_F(FirebaseMessageTest, TokensAndMessagesFromAnotherThreadAreOnlyLogged)
{
    FirebaseMessage::Initialize();
    engine::LogCapture log;
    push->DeliverToken("secret-device-token", platform::AnswerThread::Other);
    // The lines are expected without running a frame, so logging happens on delivery, even from
    // another thread.
    push->DeliverMessage({"sender", "me", {{"k1", "v1"}, {"k2", "v2"}}}, platform::AnswerThread::Other);
    // No data gives no "data:" line, and in the next message an empty sender gives no "from:"
    // line. The two parts are logged independently.
    push->DeliverMessage({"sender2", "me", {}}, platform::AnswerThread::Other);
    push->DeliverMessage({"", "me", {{"k", "v"}}});
    EXPECT_THAT(Lines(log), ElementsAre("[LMLog] [FirebaseMessage] Received Registration Token:  ",
                                        "[LMLog] [FirebaseMessage] from: sender to: me ",
                                        "[LMLog] [FirebaseMessage] data: ", "[LMLog] [FirebaseMessage] k1: v1 ",
                                        "[LMLog] [FirebaseMessage] k2: v2 ",
                                        "[LMLog] [FirebaseMessage] from: sender2 to: me ",
                                        "[LMLog] [FirebaseMessage] data: ", "[LMLog] [FirebaseMessage] k: v "));
    // The token line says only that a token arrived. This check covers the whole log, not just the
    // info lines.
    EXPECT_FALSE(log.Contains("secret-device-token"));
}

struct PermissionCase {
    const char* name;
    platform::PermissionAnswer answer;
    Result result;
    const char* line;
};

TEST_F(FirebaseMessageTest, PermissionRequestsReportTheAnswer)
{
    const PermissionCase cases[] = {
        {"granted", platform::PermissionAnswer::Granted, Result::GRANTED, "PermissionGranted"},
        {"denied", platform::PermissionAnswer::Denied, Result::DENIED, "PermissionDenied"},
        {"denied for good", platform::PermissionAnswer::DeniedAndDontAskAgain, Result::DENIED_APP_OP,
         "PermissionDeniedAndDontAskAgain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A permission already held would be answered at once, leaving no request for this case to
        // answer.
        permissions->SetGranted(FirebaseMessage::kNotificationPermission, false);
        std::vector<Result> results;
        FirebaseMessage::RequestPermission([&](Result r) { results.push_back(r); });
        // The callback must wait for the answer; asking alone reports nothing.
        EXPECT_TRUE(results.empty());
        EXPECT_THAT(permissions->PendingRequests(), ElementsAre("android.permission.POST_NOTIFICATIONS"));
        // Started after the request, so it holds only the line caused by the answer.
        engine::LogCapture log;
        permissions->Answer(c.answer);
        EXPECT_THAT(results, ElementsAre(c.result));
        EXPECT_THAT(Lines(log), ElementsAre(std::string("[LMLog] [FirebaseMessage] ") + c.line + " "));
    }
}

TEST_F(FirebaseMessageTest, AGrantedPermissionAnswersAtOnceWithoutAsking)
{
    permissions->SetGranted(FirebaseMessage::kNotificationPermission, true);
    EXPECT_TRUE(FirebaseMessage::HasPermission());
    std::vector<Result> results;
    FirebaseMessage::RequestPermission([&](Result r) { results.push_back(r); });
    // A null callback is allowed. The request count of zero below covers both calls: with the
    // permission held, the service is not asked.
    FirebaseMessage::RequestPermission(nullptr);
    EXPECT_THAT(results, ElementsAre(Result::GRANTED));
    EXPECT_EQ(permissions->Requests(), 0);
}

TEST_F(FirebaseMessageTest, TopicRequestsLogTheirOutcomeOnTheMainThread)
{
    engine::LogCapture log;
    FirebaseMessage::SubscribeTopic("news");
    FirebaseMessage::SubscribeTopic("deals");
    FirebaseMessage::UnsubscribeTopic("old");
    // Answers go to the requests in the order they were made: news succeeds, deals fails, and
    // leaving old fails.
    push->AnswerTopicRequest(true, platform::AnswerThread::Other);
    push->AnswerTopicRequest(false, platform::AnswerThread::Other);
    push->AnswerTopicRequest(false);
    // Nothing about the outcomes yet, even for the last answer, which was not given from another
    // thread: they all wait for the next frame. Unsubscribing logs no start line.
    EXPECT_THAT(Lines(log), ElementsAre("[LMLog] [FirebaseMessage] Start Subscribed to: news ",
                                        "[LMLog] [FirebaseMessage] Start Subscribed to: deals "));
    StepFrames(1);
    EXPECT_THAT(Lines(log), ElementsAre("[LMLog] [FirebaseMessage] Start Subscribed to: news ",
                                        "[LMLog] [FirebaseMessage] Start Subscribed to: deals ",
                                        "[LMLog] [FirebaseMessage] Subscribed to: news successfully ",
                                        "[LMLog] [FirebaseMessage] Unsubscribe to: old, result: False "));
    // The two failures are logged differently: a failed subscription is an error, while a failed
    // unsubscription stays an info line with "result: False".
    EXPECT_THAT(log.Texts(engine::LogLevel::Error), ElementsAre("[LMLog] [FirebaseMessage] Subscribe to: deals failed "));
}

TEST_F(FirebaseMessageTest, AnsweredTopicRequestsKeepTheStoredTopicList)
{
    struct Request {
        bool subscribe;
        const char* topic;
        bool success;
        std::vector<std::string> topics; // the stored list after the answer
    };
    // Each row starts from the list the row before it left. A repeated subscription adds no second
    // entry, a failed answer changes nothing in either direction, and leaving a topic that is not
    // in the list is harmless. New topics go to the end.
    const Request kRequests[] = {
        {true, "news", true, {"news"}},
        {true, "deals", true, {"news", "deals"}},
        {true, "news", true, {"news", "deals"}},
        {true, "sport", false, {"news", "deals"}},
        {false, "news", false, {"news", "deals"}},
        {false, "sport", true, {"news", "deals"}},
        {false, "news", true, {"deals"}},
    };
    for (const auto& r : kRequests) {
        SCOPED_TRACE(std::string(r.subscribe ? "subscribe " : "unsubscribe ") + r.topic);
        if (r.subscribe)
            FirebaseMessage::SubscribeTopic(r.topic);
        else
            FirebaseMessage::UnsubscribeTopic(r.topic);
        push->AnswerTopicRequest(r.success, platform::AnswerThread::Other);
        // Without this frame the answer would still be waiting and the list would show the state
        // of the previous row.
        StepFrames(1);
        EXPECT_EQ(FirebaseMessage::GetSubscribedTopics(), r.topics);
    }
    RestartProcess();
    EXPECT_THAT(FirebaseMessage::GetSubscribedTopics(), ElementsAre("deals")) << "kept for the next launch";
}

TEST_F(FirebaseMessageTest, ASubscriptionOverAnUnreadableListStartsItAfresh)
{
    // Plain text instead of a JSON array. Its topics are not rescued: the list after the answer
    // holds only the new one, and the read failure is logged.
    engine::PlayerPrefs::SetString(FirebaseMessage::kSubscribedTopicsKey, "news,deals");
    engine::LogCapture log;
    FirebaseMessage::SubscribeTopic("sport");
    push->AnswerTopicRequest(true);
    StepFrames(1);
    EXPECT_TRUE(log.Contains("[LMLog] 获取主题列表失败: "));
    EXPECT_THAT(FirebaseMessage::GetSubscribedTopics(), ElementsAre("sport"));
}

TEST_F(FirebaseMessageTest, TheStoredTopicListIsReadSafely)
{
    struct Case {
        const char* name;
        // nullopt means the key does not exist, which is the normal state before the first
        // subscription and so not an error.
        std::optional<std::string> stored;
        std::vector<std::string> topics;
        bool error;
    };
    // Both text that is not JSON and valid JSON of the wrong shape give an empty list and exactly
    // one error, so callers get a usable list in either case.
    const Case cases[] = {
        {"missing", std::nullopt, {}, false},
        {"two topics", R"(["news","deals"])", {"news", "deals"}, false},
        {"not JSON", "news,deals", {}, true},
        {"not a list", R"({"news":1})", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            engine::PlayerPrefs::SetString(FirebaseMessage::kSubscribedTopicsKey, *c.stored);
        else
            engine::PlayerPrefs::DeleteKey(FirebaseMessage::kSubscribedTopicsKey);
        // Created after the stored value is prepared and before the read, so the error count
        // belongs to this case's read alone.
        engine::LogCapture log;
        EXPECT_EQ(FirebaseMessage::GetSubscribedTopics(), c.topics);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(log.Contains("[LMLog] 获取主题列表失败: "));
        }
    }
}

} // namespace
} // namespace sdktest
