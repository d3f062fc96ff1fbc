#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
struct PushMessage;
}

namespace Lumafen {

// Connects the SDK to the push-messaging SDK and to the notification permission. It only logs what arrives: the
// registration token (never its value) and incoming messages. Static; its state lives for the process.
class FirebaseMessage {
public:
    FirebaseMessage() = delete;

    enum class PermissionResult { GRANTED = 0, DENIED = 1, DENIED_APP_OP = 2 };

    static constexpr const char* TAG = "FirebaseMessage";
    static constexpr const char* kSubscribedTopicsKey = "FCM_SubscribedTopics";
    static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

    // Installs the token and message handlers; once per process, a later call does nothing. Main thread.
    static void Initialize();
    static bool IsInitialized();
    static bool HasPermission();
    // Asks for the notification permission unless it is granted; `callback` gets the answer on the main thread.
    static void RequestPermission(std::function<void(PermissionResult)> callback);
    // Subscribes, logging the start and, on success, the end. Main thread.
    // Asks the push SDK; on its answer (posted to the main thread) a success adds the topic to, or removes it from,
    // the stored topic list, and a failure is logged.
    static void SubscribeTopic(const std::string& topic);
    static void UnsubscribeTopic(const std::string& topic);
    // The stored topic list; empty when it is missing or does not parse.
    static std::vector<std::string> GetSubscribedTopics();

    // Handlers of the push SDK: they may run on any thread, and only write log lines (which any thread may).
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const platform::PushMessage& message);

    // Forgets everything this process held (a simulated restart in tests).
    static void ResetProcessState();
};

} // namespace Lumafen
