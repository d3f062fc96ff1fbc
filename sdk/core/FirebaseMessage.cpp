/*
 * Sets up push handling once per process, asks for the notification permission and keeps a stored
 * list of subscribed topics. A topic change goes to the push service first; only a successful
 * answer changes the list, by reading it, editing the copy and writing it back. Those edits are
 * posted to the main thread, so two answers cannot interleave and lose each other's change. The
 * permission request stands apart from this and reports through its callback.
 */
#include "sdk/core/FirebaseMessage.h"

#include "engine/core/MainThread.h"
#include "engine/json/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/PermissionService.h"
#include "platform/PushService.h"
#include "sdk/core/LumaEventHandler.h"
#include "sdk/core/LumaLogger.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Lumafen {

namespace {
bool g_Initialized = false;

// The stored topic list; empty (and logged) when it does not parse.
std::vector<std::string> StoredTopics()
{
    std::vector<std::string> topics;
    std::string stored = engine::PlayerPrefs::GetString(FirebaseMessage::kSubscribedTopicsKey);
    if (stored.empty())
        return topics;
    engine::JsonParseResult parsed = engine::ParseJson(stored);
    if (!parsed || !parsed.value->is_array()) {
        // The parse error is read only when parsing failed; text that parses but is not an array
        // gets the fixed message.
        LumaLogger::LogError("获取主题列表失败: " + (parsed ? std::string("not a list of topics") : parsed.error));
        return {};
    }
    // Items that are not strings are skipped: ["news", 3, "sale"] gives news and sale. The next
    // StoreTopics then writes the list without them.
    for (const auto& item : *parsed.value)
        if (item.is_string())
            topics.push_back(item.get<std::string>());
    return topics;
}

void StoreTopics(const std::vector<std::string>& topics)
{
    engine::PlayerPrefs::SetString(FirebaseMessage::kSubscribedTopicsKey, engine::DumpJson(engine::Json(topics)));
}
} // namespace

void FirebaseMessage::Initialize()
{
    if (g_Initialized)
        return;
    LumaLogger::Log(TAG, "Initialize");
    auto push = platform::PushService::Current();
    push->SetTokenHandler(&FirebaseMessage::OnTokenReceived);
    push->SetMessageHandler(&FirebaseMessage::OnMessageReceived);
    // Set before the event is raised, so a listener sees IsInitialized as true, and one that calls
    // Initialize again returns at once instead of recursing.
    g_Initialized = true;
    LumaEventHandler::MessageInitializedEvent();
}

bool FirebaseMessage::IsInitialized()
{
    return g_Initialized;
}

bool FirebaseMessage::HasPermission()
{
    return platform::PermissionService::Current()->IsGranted(kNotificationPermission);
}

void FirebaseMessage::RequestPermission(std::function<void(PermissionResult)> callback)
{
    // Each outcome passes through here, so the log line comes before the callback and an empty
    // callback is allowed. It is copied into the request below because the answer may arrive after
    // this method has returned.
    auto report = [callback = std::move(callback)](const char* line, PermissionResult result) {
        LumaLogger::Log(TAG, line);
        if (callback)
            callback(result);
    };
    // When the permission is already there, no request is made and the callback runs before this
    // method returns.
    if (HasPermission()) {
        report("PermissionGranted", PermissionResult::GRANTED);
        return;
    }
    platform::PermissionService::Current()->Request(kNotificationPermission, [report](platform::PermissionAnswer answer) {
        switch (answer) {
        case platform::PermissionAnswer::Granted: report("PermissionGranted", PermissionResult::GRANTED); break;
        case platform::PermissionAnswer::Denied: report("PermissionDenied", PermissionResult::DENIED); break;
        // A refusal that also rules out asking again is kept apart from a plain one, so the caller
        // can tell that another request is pointless.
        case platform::PermissionAnswer::DeniedAndDontAskAgain:
            report("PermissionDeniedAndDontAskAgain", PermissionResult::DENIED_APP_OP);
            break;
        }
    });
}

void FirebaseMessage::OnTokenReceived(const std::string&)
{
    // The token identifies the device to the push server: it stays out of the log.
    LumaLogger::Log(TAG, "Received Registration Token: ");
}

void FirebaseMessage::OnMessageReceived(const platform::PushMessage& message)
{
    // The sender decides whether this line is written: a message without one logs no recipient
    // either, though its data is still logged below.
    if (!message.from.empty())
        LumaLogger::Log(TAG, "from: " + message.from + " to: " + message.to);
    if (!message.data.empty()) {
        LumaLogger::Log(TAG, "data:");
        for (const auto& [key, value] : message.data)
            LumaLogger::Log(TAG, key + ": " + value);
    }
}

void FirebaseMessage::SubscribeTopic(const std::string& topic)
{
    LumaLogger::Log(TAG, "Start Subscribed to: " + topic);
    platform::PushService::Current()->SubscribeTopic(topic, [topic](bool success) {
        // The topic is captured by value in both lambdas, since the caller's string may be gone by
        // the time either runs.
        engine::MainThread::Post([topic, success] {
            if (!success) {
                LumaLogger::LogError(TAG, "Subscribe to: " + topic + " failed");
                return;
            }
            LumaLogger::Log(TAG, "Subscribed to: " + topic + " successfully");
            std::vector<std::string> topics = StoredTopics();
            // Keeps each topic in the list once: subscribing again to "news" leaves the list as it
            // is and writes nothing.
            if (std::find(topics.begin(), topics.end(), topic) == topics.end()) {
                topics.push_back(topic);
                StoreTopics(topics);
            }
        });
    });
}

void FirebaseMessage::UnsubscribeTopic(const std::string& topic)
{
    platform::PushService::Current()->UnsubscribeTopic(topic, [topic](bool success) {
        engine::MainThread::Post([topic, success] {
            LumaLogger::Log(TAG, fmt::format("Unsubscribe to: {}, result: {}", topic, success ? "True" : "False"));
            if (!success)
                return;
            std::vector<std::string> topics = StoredTopics();
            // std::erase returns how many entries it removed, so a topic that was not in the list
            // causes no write.
            if (std::erase(topics, topic) > 0)
                StoreTopics(topics);
        });
    });
}

std::vector<std::string> FirebaseMessage::GetSubscribedTopics()
{
    const std::vector<std::string> topics = StoredTopics();
    std::string joined;
    for (const auto& topic : topics)
        joined += (joined.empty() ? "" : ", ") + topic;
    LumaLogger::Log(TAG, fmt::format("All Subscribed topics: {}", joined));
    return topics;
}

void FirebaseMessage::ResetProcessState()
{
    // Clearing the flag lets the next Initialize install the handlers and raise its event again.
    // The stored topics are not touched.
    g_Initialized = false;
}

} // namespace Lumafen
