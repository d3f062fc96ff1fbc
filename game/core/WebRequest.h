#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Component;
}

namespace game {

// A GET request or a POST of a form, run as a routine on a host component (the app shell), with a success and
// an error callback. A network or HTTP error is retried while the errors so far are within the error budget
// (1 unless set); past it the error callback gets the response body, if there is one. A body that reports
// status":1 goes to the error callback too. Nothing in the game uses it.
//
// The desktop build has no HTTP client of its own: requests go through the transport set with SetTransport, and
// without one every request fails as a network error.
class WebRequest {
public:
    struct Response {
        bool failed = false; // a network or HTTP error
        std::string body;
    };
    using Done = std::function<void(Response)>;
    // Sends one request and calls `done` once on the main thread, then or later. `form` is empty for a GET.
    using Transport = std::function<void(const std::string& method, const std::string& url,
        const std::map<std::string, std::string>& form, Done done)>;

    static void SetTransport(Transport transport);

    void SetErrorReSendNum(int num) { m_MaxErrorNum = num; }

    engine::RoutineHandle Get(engine::Component* host, std::string url, std::function<void(const std::string&)> onSuccess,
        std::function<void(const std::string&)> onError);
    engine::RoutineHandle Post(engine::Component* host, std::string url, std::map<std::string, std::string> form,
        std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&)> onError);

private:
    static engine::Routine Send(std::string method, std::string url, std::map<std::string, std::string> form,
        std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&)> onError,
        int maxErrorNum);

    int m_MaxErrorNum = 1;
};

} // namespace game
