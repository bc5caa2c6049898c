#pragma once
// Fetching a page as text without ever waiting: a request is started with its address
// and limits, the engine polls the client once a frame, and a resumable task awaits the
// answer, the page's text or why there is none. Each platform has its own client behind
// this one interface, chosen by the build: libcurl's multi interface on the desktop
// (http_curl.cpp), the browser's fetch in the web build.
//
//   HttpAnswer answer = co_await answerOf(http().get("http://127.0.0.1:8080/page"));
//   if (!answer.ok) logLine(answer.error);
#include <cstddef>
#include <memory>
#include <string>

#include "platform/task.h"

namespace fh {

struct HttpAnswer {
    bool ok = false;
    std::string body;   // the page, when ok
    std::string error;  // why there is none, for the log
};

// What a request may take. They hold however the server sends: a server that keeps
// sending still ends at the whole request's limit.
struct HttpLimits {
    double connectSeconds = 5;
    double totalSeconds = 10;         // the whole request, connection included
    std::size_t maxBodyBytes = 1024;  // a longer answer is a failure
};

// One request: empty until the client's poll fills in its answer.
class HttpExchange {
public:
    bool done() const { return done_; }
    const HttpAnswer& answer() const { return answer_; }
    void finish(HttpAnswer answer) {
        answer_ = std::move(answer);
        done_ = true;
    }
    void fail(std::string error) { finish({false, "", std::move(error)}); }

private:
    bool done_ = false;
    HttpAnswer answer_;
};

using HttpRequest = std::shared_ptr<HttpExchange>;

// A request whose answer is already known to be a failure.
inline HttpRequest failedRequest(std::string error) {
    auto request = std::make_shared<HttpExchange>();
    request->fail(std::move(error));
    return request;
}

// Awaits a request in a resumable task; resumes in the first task phase after the
// answer came, and hands it over. No request reads as a failure.
struct AwaitAnswer {
    HttpRequest request;
    bool await_ready() const noexcept { return !request || request->done(); }
    void await_suspend(Task::Handle h) const {
        h.promise().wait = WaitKind::Until;
        h.promise().until = [r = request] { return r->done(); };
    }
    HttpAnswer await_resume() const {
        if (!request) return {false, "", "no request was made"};
        return request->answer();
    }
};
inline AwaitAnswer answerOf(HttpRequest request) { return {std::move(request)}; }

// Whether `url` is an http or https address (the only kinds the game asks).
bool isWebAddress(const std::string& url);
// Whether `url` is an https address.
bool isSecureWebAddress(const std::string& url);

// A client: GETs on the main thread, never waiting. A request that nobody holds any
// more is dropped at the next poll; one still open when the client ends fails.
class Http {
public:
    explicit Http(HttpLimits limits) : limits_(limits) {}
    virtual ~Http() = default;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // A GET of `url` within the client's limits; its answer arrives through poll().
    HttpRequest get(const std::string& url) {
        auto request = std::make_shared<HttpExchange>();
        fetch(url, limits_, request);
        return request;
    }
    // Starts a GET of `url` whose answer goes into `into`.
    void fetch(const std::string& url, const HttpRequest& into) { fetch(url, limits_, into); }
    void fetch(const std::string& url, const HttpLimits& limits, const HttpRequest& into) {
        if (!isWebAddress(url)) return into->fail("not an http or https address: " + url);
        start(url, limits, into);
    }
    // Moves every open request on without waiting; a finished one gets its answer.
    virtual void poll() = 0;
    // Requests started and not yet answered or dropped.
    virtual std::size_t openRequests() const = 0;

    const HttpLimits& limits() const { return limits_; }

protected:
    // Starts a GET of an http or https `url`; a request that cannot start fails at once.
    virtual void start(const std::string& url, const HttpLimits& limits, const HttpRequest& into) = 0;

private:
    HttpLimits limits_;
};

// The platform's client.
std::unique_ptr<Http> makeHttp(HttpLimits limits = {});

}  // namespace fh
