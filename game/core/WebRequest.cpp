#include "game/core/WebRequest.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <memory>
#include <optional>

namespace game {

namespace {

WebRequest::Transport& CurrentTransport()
{
    static WebRequest::Transport transport;
    return transport;
}

} // namespace

void WebRequest::SetTransport(Transport transport)
{
    CurrentTransport() = std::move(transport);
}

engine::RoutineHandle WebRequest::Get(engine::Component* host, std::string url,
    std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&)> onError)
{
    if (!host)
        return {};
    return host->StartRoutine(Send("GET", std::move(url), {}, std::move(onSuccess), std::move(onError), m_MaxErrorNum));
}

engine::RoutineHandle WebRequest::Post(engine::Component* host, std::string url, std::map<std::string, std::string> form,
    std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&)> onError)
{
    if (!host)
        return {};
    return host->StartRoutine(
        Send("POST", std::move(url), std::move(form), std::move(onSuccess), std::move(onError), m_MaxErrorNum));
}

// Static, with parameters by value: the routine outlives the call and may outlive the WebRequest object.
engine::Routine WebRequest::Send(std::string method, std::string url, std::map<std::string, std::string> form,
    std::function<void(const std::string&)> onSuccess, std::function<void(const std::string&)> onError,
    int maxErrorNum)
{
    int errors = 0;
    std::optional<Response> result;
    while (!result) {
        auto answer = std::make_shared<std::optional<Response>>();
        if (const Transport& transport = CurrentTransport()) {
            transport(method, url, form, [answer](Response response) { *answer = std::move(response); });
        } else {
            engine::Log::Warning("WebRequest: no transport for {} {}", method, url);
            *answer = Response{true, {}};
        }
        // The transport's callback keeps the answer alive; the wait only looks at it. The wait is a named local
        // moved into co_await: g++ 12 destroys temporaries of a co_await operand twice.
        const std::optional<Response>* slot = answer.get();
        engine::WaitUntil arrived{[slot] { return slot->has_value(); }};
        co_await std::move(arrived);
        if (!(*answer)->failed || ++errors > maxErrorNum)
            result = std::move(*answer);
    }
    if (result->failed) {
        if (!result->body.empty() && onError)
            onError(result->body);
    } else if (result->body.find("status\":1") != std::string::npos) {
        if (onError)
            onError(result->body);
    } else if (onSuccess) {
        onSuccess(result->body);
    }
}

} // namespace game
