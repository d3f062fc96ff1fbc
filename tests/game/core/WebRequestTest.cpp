/*
 * Drives WebRequest against a scripted transport instead of a network. A test queues answers,
 * starts a request on a component of a small engine and steps frames until the request has had
 * time to finish. The transport notes each request it receives, which is how the retries are
 * counted. The transport is a static setting shared by all requests, so the fixture installs it
 * before a test and removes it afterwards.
 */
#include "game/core/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using game::WebRequest;

struct Shell : engine::Component {};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WebRequest::SetTransport([this](const std::string& method, const std::string& url,
                                     const std::map<std::string, std::string>& form, WebRequest::Done done) {
            m_Sent.push_back(method + " " + url + (form.empty() ? "" : " form"));
            // With no answer queued the request fails with an empty body. The front entry is
            // copied out, so popping it before done runs is harmless.
            WebRequest::Response answer = m_Answers.empty() ? WebRequest::Response{true, {}} : m_Answers.front();
            if (!m_Answers.empty())
                m_Answers.pop_front();
            done(answer);
        });
    }
    // The installed function captures the fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { WebRequest::SetTransport(nullptr); }

    // Members are initialised in this order, so the engine exists by the time the object for
    // m_Shell is created.
    engine::Engine m_Engine;
    Shell* m_Shell = engine::Object::Create("GameManager")->AddComponent<Shell>();
    std::deque<WebRequest::Response> m_Answers;
    std::vector<std::string> m_Sent;
};

TEST_F(WebRequestTest, RetriesWithinTheErrorBudgetThenReportsTheBody)
{
    struct Case {
        const char* name;
        std::vector<WebRequest::Response> answers;
        int budget;
        size_t requests;
        const char* success;
        const char* error;
    };
    // The first field of an answer marks a failed transfer. The budget counts repeats, not
    // requests: a budget of 3 allows 4 requests. A body with status 1 goes to the error callback
    // without a repeat, even with budget left.
    const Case cases[] = {
        {"success", {{false, "{\"status\":0}"}}, 1, 1, "{\"status\":0}", ""},
        {"status 1 is an error", {{false, "{\"status\":1,\"msg\":\"x\"}"}}, 1, 1, "", "{\"status\":1,\"msg\":\"x\"}"},
        {"one failure is retried", {{true, "busy"}, {false, "ok"}}, 1, 2, "ok", ""},
        {"past the budget", {{true, "busy"}, {true, "down"}}, 1, 2, "", "down"},
        {"past the budget without a body", {{true, "busy"}, {true, ""}}, 1, 2, "", ""},
        {"no retries", {{true, "down"}}, 0, 1, "", "down"},
        {"a larger budget", {{true, ""}, {true, ""}, {true, ""}, {false, "late"}}, 3, 4, "late", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so leftover answers and the request count are replaced each
        // time.
        m_Answers.assign(c.answers.begin(), c.answers.end());
        m_Sent.clear();
        std::string success, error;
        WebRequest request;
        request.SetErrorReSendNum(c.budget);
        request.Get(m_Shell, "https://host/a", [&](const std::string& b) { success = b; },
            [&](const std::string& b) { error = b; });
        // Six frames leave room for the longest case, which needs four requests.
        for (int i = 0; i < 6; ++i)
            m_Engine.Step(0.02f);
        EXPECT_EQ(m_Sent.size(), c.requests);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(WebRequestTest, PostSendsTheFormAndWaitsForALateAnswer)
{
    WebRequest::Done pending;
    WebRequest::SetTransport([&](const std::string& method, const std::string&,
                                 const std::map<std::string, std::string>& form, WebRequest::Done done) {
        EXPECT_EQ(method, "POST");
        EXPECT_EQ(form.at("id"), "7");
        // Keeping the callback instead of calling it leaves the request open across frames.
        pending = std::move(done);
    });
    std::string success;
    // The WebRequest is a temporary that is gone after this statement, yet its answer must still
    // arrive frames later.
    WebRequest().Post(m_Shell, "https://host/b", {{"id", "7"}}, [&](const std::string& b) { success = b; }, {});
    m_Engine.Step(0.02f);
    EXPECT_TRUE(success.empty());
    pending(WebRequest::Response{false, "done"});
    m_Engine.Step(0.02f);
    EXPECT_EQ(success, "done");
}

TEST_F(WebRequestTest, WithoutATransportEveryRequestFails)
{
    WebRequest::SetTransport(nullptr);
    engine::LogCapture log;
    bool called = false;
    WebRequest().Get(m_Shell, "https://host/c", [&](const std::string&) { called = true; },
        [&](const std::string&) { called = true; });
    // Failures are repeated over several frames, so one step might not show the final outcome.
    for (int i = 0; i < 4; ++i)
        m_Engine.Step(0.02f);
    EXPECT_FALSE(called) << "no body to report";
    EXPECT_TRUE(log.Contains("no transport"));
}

} // namespace
