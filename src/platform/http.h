#pragma once
// Fetching a page as text without ever waiting: a request is started, the engine polls
// the client once a frame, and a resumable task awaits the answer. The game asks through
// GameHttp: its own time server on loopback speaks plain http, which a small client of
// our own on the system's sockets serves; libcurl, with the TLS stack it brings (some
// 7 MiB resident), is opened only for the first https address.
//
//   HttpAnswer answer = co_await answerOf(http().get("http://127.0.0.1:8080/page"));
//   if (!answer.ok) logLine(answer.error);
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/task.h"

namespace fh {

struct HttpAnswer {
    bool ok = false;
    std::string body;   // the page, when ok
    std::string error;  // why there is none, for the log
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

class Http {
public:
    virtual ~Http() = default;
    // A GET of `url`; its answer arrives through poll().
    HttpRequest get(const std::string& url) {
        auto request = std::make_shared<HttpExchange>();
        fetch(url, request);
        return request;
    }
    // Starts a GET of `url` whose answer goes into `into`.
    virtual void fetch(const std::string& url, const HttpRequest& into) = 0;
    // Moves every open request on without waiting; a finished one gets its answer.
    virtual void poll() = 0;
    // Requests started and not yet answered or dropped.
    virtual std::size_t openRequests() const = 0;
};

struct HttpLimits {
    double connectSeconds = 5;
    double totalSeconds = 10;      // the whole request, connection included
    std::size_t maxBodyBytes = 1024;  // a longer answer is a failure
};

// libcurl's multi interface on the main thread. A request that nobody holds any more is
// dropped at the next poll.
class CurlHttp : public Http {
public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void fetch(const std::string& url, const HttpRequest& into) override;
    void poll() override;
    std::size_t openRequests() const override { return transfers_.size(); }

private:
    struct Transfer;
    void finish(Transfer& t, int result);
    void drop(std::size_t index);

    HttpLimits limits_;
    void* multi_ = nullptr;  // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// HTTP/1.1 GET of http:// addresses over non-blocking sockets, one connection a request
// (`Connection: close`), no proxy, no redirects (a 3xx is a failure, as with CurlHttp).
// A host name is looked up on a short-lived thread of its own; numeric addresses connect
// at once. Polled on the main thread like CurlHttp; a request nobody holds any more is
// dropped at the next poll.
class PlainHttp : public Http {
public:
    explicit PlainHttp(HttpLimits limits = {});
    ~PlainHttp() override;
    PlainHttp(const PlainHttp&) = delete;
    PlainHttp& operator=(const PlainHttp&) = delete;

    void fetch(const std::string& url, const HttpRequest& into) override;
    void poll() override;
    std::size_t openRequests() const override { return transfers_.size(); }

    struct Transfer;  // one request's connection and what has come of it

private:
    HttpLimits limits_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// The game's client: https addresses go to CurlHttp (libcurl opens on the first of
// them), every other address to PlainHttp.
class GameHttp : public Http {
public:
    explicit GameHttp(HttpLimits limits = {}) : plain_(limits), secure_(limits) {}

    void fetch(const std::string& url, const HttpRequest& into) override {
        if (isSecureWebAddress(url)) secure_.fetch(url, into);
        else plain_.fetch(url, into);
    }
    void poll() override {
        plain_.poll();
        secure_.poll();
    }
    std::size_t openRequests() const override { return plain_.openRequests() + secure_.openRequests(); }

private:
    PlainHttp plain_;
    CurlHttp secure_;
};

// The platform's client: GameHttp on the desktop (http_curl.cpp), the browser's fetch
// in the web build (http_fetch.cpp).
std::unique_ptr<Http> makeHttp(HttpLimits limits = {});

}  // namespace fh
