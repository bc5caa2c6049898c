// The platform's client against servers that answer oddly or never stop: the ways an
// answer ends, the ways it breaks, the addresses it refuses, host names, and hostile
// servers that keep sending, each request ended by its limits while the frames go on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "support/binary_run.h"
#include "support/fake_time_server.h"
#include "support/hostile_server.h"

namespace fh::testing {
namespace {

// 0.3 s to connect, 0.6 s for the whole request and 1024 bytes of body. The cases are sized around
// that last number: a body of exactly 1024 bytes has to pass, and a declared length of 1025 has to
// fail.
constexpr HttpLimits kShortLimits{0.3, 0.6, 1024};

// A loopback server that writes what the test gives it, piece by piece with a moment
// between, to each connection once its request has come, then closes it.
class ScriptedServer {
public:
    // When any step fails, the constructor leaves fd_ at -1 and starts no thread. It does not
    // throw, so a test that can do without the address family has to ask listening() before it
    // uses address().
    explicit ScriptedServer(std::vector<std::string> pieces, int family = AF_INET) : pieces_(std::move(pieces)) {
        fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Large enough for either family. Being zeroed, it holds port 0, which lets bind pick a
        // free port, so parallel runs don't collide on a fixed one.
        sockaddr_storage a{};
        socklen_t len = 0;
        if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            len = sizeof *v6;
        } else {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            len = sizeof *v4;
        }
        // getsockname writes the bound address back over `a`, which is how the port picked by the
        // system becomes known. The port can be read only after this line.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(fd_, 8) != 0) {
            // The socket may have opened before a later step failed. It is closed here, and the -1
            // keeps the destructor from closing the same number a second time.
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            return;
        }
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
        // A URL needs brackets around an IPv6 address, or the colon before the port could not be
        // told from the address's own colons.
        host_ = family == AF_INET6 ? "[::1]" : "127.0.0.1";
        // Started last, because serve() uses fd_ and pieces_ at once. The members declared after
        // thread_, such as stopping_ and mutex_, are already built too, since the constructor's
        // body runs after all of them.
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag lets the thread leave its poll loop within about 10 ms, the join
    // waits for it, and only then is the listening socket closed. Closing it earlier would leave
    // the thread polling a descriptor number that could already belong to something else.
    ~ScriptedServer() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    // The thread holds `this` and the object owns its descriptor, so it has to stay where it was
    // built.
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // False where the machine cannot bind the address, for example one without IPv6 loopback.
    bool listening() const { return fd_ >= 0; }
    std::string address() const { return "http://" + host_ + ":" + std::to_string(port_); }
    int port() const { return port_; }
    // The last request as it came.
    std::string request() {
        // The server thread writes request_ while the test thread reads it. serve() stores the
        // request before it sends the first piece, so a client that has its answer will find the
        // request here.
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    // Waits in slices of 10 ms so that stopping_ is noticed even when no client ever comes. False
    // means only that the server is stopping. A closed peer also counts as readable, and the recv
    // that follows then reports the end.
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!stopping_)
            if (::poll(&p, 1, 10) > 0) return true;
        return false;
    }
    // Serves one connection at a time; others wait in the listen queue meanwhile. Each connection
    // gets the same pieces from the start.
    void serve() {
        while (readable(fd_)) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string got;
            char buffer[1024];
            // A request can arrive in several reads, so the blank line that ends its headers is
            // searched for in all the bytes so far. The requests here are GETs with no body, so
            // nothing is expected after it.
            while (got.find("\r\n\r\n") == std::string::npos && readable(c)) {
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // Held only for the copy, so request() never waits for the slow sending below.
                std::lock_guard lock(mutex_);
                request_ = got;
            }
            // With no pieces the connection is closed without a byte, which is the "closed at
            // once" case. A client that has hit a limit may hang up midway; MSG_NOSIGNAL turns the
            // resulting SIGPIPE, which would end the whole test process, into an error that is
            // ignored here.
            for (const std::string& piece : pieces_) {
                ::send(c, piece.data(), piece.size(), MSG_NOSIGNAL);
                // Gives the client time to read one piece before the next is sent, so its parser
                // meets the splits the cases ask for, such as one between the \r and \n of a chunk
                // line.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(c);
        }
    }

    std::vector<std::string> pieces_;
    int fd_ = -1;
    int port_ = 0;
    std::string host_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string request_;
};

// Polls as the engine would, once a "frame", until the request has its answer.
void answer(Http& http, const HttpRequest& request) {
    // Far beyond the limits the tests set, so reaching it means the client failed to apply its own
    // limits, and the test fails instead of hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->done() && std::chrono::steady_clock::now() < giveUp) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion returns from this helper only, not from the test that called it, so a
    // caller's clean-up after the call still runs.
    ASSERT_TRUE(request->done()) << "no answer within 10 s";
    EXPECT_EQ(http.openRequests(), 0u);
}

// `maps` is the text of a /proc maps file, where a mapped file shows up by its path. Part of the
// name is enough, so "libcurl.so" also matches a name with a version after it.
bool mapped(const std::string& maps, const std::string& library) { return maps.find(library) != std::string::npos; }

TEST(HttpClient, ReadsEveryWayAnAnswerEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        // Null stands for the 1024 x's of the case that fills the limit exactly.
        const char* body;
    };
    // Chunk sizes are hexadecimal: B is 11, the length of "2026-12-23 " with its space, and 8 is
    // the length of "12:00:00". Together they make the 19 that the first case gives as its
    // Content-Length. The chunk extension and the trailer must not reach the body, and where both
    // framings are given the chunks win: "abcd" comes back whole despite a length of 2.
    const Case cases[] = {
        {"content length, in pieces",
         {"HTTP/1.1 200 OK\r\nContent-Ty", "pe: text/plain\r\nContent-Length: 19\r\n\r\n2026-12-23 ", "12:00:00"},
         "2026-12-23 12:00:00"},
        {"content length, more after it", {"HTTP/1.1 200 OK\r\ncontent-length: 4\r\n\r\n2026-12-23"}, "2026"},
        {"ended by the close", {"HTTP/1.0 200 OK\r\n\r\n2026-12-23 ", "12:00:00"}, "2026-12-23 12:00:00"},
        {"chunked, split anywhere",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nB\r\n2026-1", "2-23 \r\n8;note=x\r", "\n12:00:00\r\n0\r\n",
          "Trailer: yes\r\n\r\n"},
         "2026-12-23 12:00:00"},
        {"chunked over a length", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n"}, "abcd"},
        {"bare line ends", {"HTTP/1.1 200 OK\nContent-Length: 3\n\nabc"}, "abc"},
        {"an interim answer first", {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, "ok"},
        {"no content", {"HTTP/1.1 204 No Content\r\n\r\n"}, ""},
        {"a status line with no reason", {"HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok"}, "ok"},
        {"exactly the limit", {"HTTP/1.1 200 OK\r\n\r\n", std::string(1024, 'x')}, nullptr},
    };
    for (const Case& c : cases) {
        // A new server and client for each case, so no connection or leftover byte carries over
        // from the one before.
        ScriptedServer server(c.pieces);
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        auto request = http.get(server.address() + "/Load_Time.php");
        answer(http, request);
        EXPECT_TRUE(request->answer().ok) << c.name << ": " << request->answer().error;
        EXPECT_EQ(request->answer().body, c.body ? std::string(c.body) : std::string(1024, 'x')) << c.name;
    }
}

TEST(HttpClient, ABrokenAnswerIsAFailure) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* why;  // part of the error
    };
    // 600 is 258 in hexadecimal, the chunk size used below. One such chunk fits in the 1024 bytes
    // and two make 1200, so the limit has to be applied to the sum and not to each chunk.
    const std::string lengthy(600, '7');
    // Some expected words, such as "outstanding read data", are libcurl's own, so a libcurl that
    // phrases them otherwise would fail here. "15 bytes remaining" is the promised 19 less the 4
    // that came. The redirect is not followed: its status is itself the failure.
    const Case cases[] = {
        {"closed at once", {}, "Empty reply"},
        {"not http", {"SSH-2.0-OpenSSH_9.2\r\n"}, "HTTP/0.9"},
        {"a status of letters", {"HTTP/1.1 2x0 OK\r\n\r\n"}, "Unsupported response code"},
        {"a status of four digits", {"HTTP/1.1 2000 OK\r\n\r\n"}, "Unsupported response code"},
        {"a redirect", {"HTTP/1.1 302 Found\r\nLocation: /Other.php\r\nContent-Length: 0\r\n\r\n"}, "HTTP status 302"},
        {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"}, "HTTP status 404"},
        {"closed before the length", {"HTTP/1.1 200 OK\r\nContent-Length: 19\r\n\r\n2026"}, "15 bytes remaining"},
        {"closed between chunks", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n2026\r\n"}, "outstanding read data"},
        {"a chunk size of letters", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}, "hexadecimal"},
        {"a chunk past its size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n"}, "Malformed encoding"},
        {"chunks over the limit",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n258\r\n" + lengthy + "\r\n258\r\n" + lengthy + "\r\n0\r\n\r\n"},
         "longer than 1024"},
        {"a huge chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n", lengthy, lengthy}, "longer than 1024"},
        {"a length over the limit", {"HTTP/1.1 200 OK\r\nContent-Length: 1025\r\n\r\n"}, "longer than 1024"},
        {"ended by the close over the limit", {"HTTP/1.1 200 OK\r\n\r\n", lengthy, lengthy}, "longer than 1024"},
        {"a header far too long", {"HTTP/1.1 200 OK\r\n", "X-Long: " + std::string(17 * 1024, 'a') + "\r\n\r\n"}, "header is longer"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.pieces);
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        auto request = http.get(server.address() + "/Load_Time.php");
        answer(http, request);
        EXPECT_FALSE(request->answer().ok) << c.name;
        // Bytes that did arrive, like the "2026" of a cut answer, must not be handed over, so that
        // a caller cannot take part of a date for a whole one.
        EXPECT_TRUE(request->answer().body.empty()) << c.name;
        EXPECT_NE(request->answer().error.find(c.why), std::string::npos) << c.name << ": " << request->answer().error;
    }
}

// A listening socket whose one place in its queue is taken: the system answers no more
// connections, and a connect waits.
class FullQueue {
public:
    FullQueue() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // On Linux a backlog of 0 still lets one connection wait. Nothing here ever accepts, so
        // once that place is taken it stays taken.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(fd_, 0) != 0)
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(a.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // This connect succeeds without an accept, because the system completes the handshake for
        // a listening socket. It reuses `a`, which getsockname has by now filled in with the real
        // port.
        if (::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("no filler");
    }
    // filler_ has to stay open as long as the object lives, since it is what holds the one place
    // in the queue.
    ~FullQueue() {
        ::close(filler_);
        ::close(fd_);
    }
    FullQueue(const FullQueue&) = delete;
    FullQueue& operator=(const FullQueue&) = delete;
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1, filler_ = -1;
    int port_ = 0;
};

TEST(HttpClient, AConnectionThatNeverOpensEndsAtTheConnectLimit) {
    FullQueue full;
    // The two time limits are set far apart, 0.1 s to connect and 5 s in all, so the time taken
    // shows which of them ended the request.
    auto client = makeHttp(HttpLimits{0.1, 5, 1024});
    Http& http = *client;
    const auto began = std::chrono::steady_clock::now();
    auto request = http.get(full.address() + "/Load_Time.php");
    answer(http, request);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_FALSE(request->answer().ok);
    std::string error = request->answer().error;
    // The wording differs in its capitals, so the text is lowered before the search. The cast is
    // needed because tolower is undefined for a negative char.
    for (char& c : error) c = char(std::tolower(static_cast<unsigned char>(c)));
    // libcurl words it "Connection timeout after 100 ms" or "... after 100 ms: Timeout was reached".
    EXPECT_NE(error.find("timeout"), std::string::npos) << request->answer().error;
    // Half of the 5 s total: generous to a slow machine, yet out of reach if only the total limit
    // had worked.
    EXPECT_LT(took, 2.5) << "ended by the connect limit, long before the whole request's";
}

TEST(HttpClient, AsksForThePageByItsPathAndHost) {
    ScriptedServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    auto request = http.get(server.address() + "/time/Load_Time.php?zone=9#top");
    answer(http, request);
    ASSERT_TRUE(request->answer().ok) << request->answer().error;
    const std::string sent = server.request();
    // rfind with position 0 can match only at the very start, so this checks the first line of the
    // request. The query is sent, while "#top" stays with the client.
    EXPECT_EQ(sent.rfind("GET /time/Load_Time.php?zone=9 HTTP/1.1\r\n", 0), 0u) << sent;
    // The port belongs in the Host header because it is not the default one for http.
    EXPECT_NE(sent.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos) << sent;
}

TEST(HttpClient, AnswersCppHttplibsChunkedPages) {
    httplib::Server server;
    server.Get("/Load_Time.php", [](const httplib::Request&, httplib::Response& res) {
        // The provider writes the page as two chunks of 11 and 8 bytes, and done() sends the
        // closing empty chunk.
        res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
            sink.write("2026-12-23 ", 11);
            sink.write("12:00:00", 8);
            sink.done();
            return true;
        });
    });
    // Binding before the thread starts makes the port known here. The loop below then waits until
    // the server runs, so that stop() cannot come before it has begun.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    auto request = http.get("http://127.0.0.1:" + std::to_string(port) + "/Load_Time.php");
    answer(http, request);
    // stop() makes listen_after_bind return, so the join can finish. Both come before the checks,
    // since destroying a thread that was not joined would end the process.
    server.stop();
    serving.join();
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_EQ(request->answer().body, "2026-12-23 12:00:00");
}

TEST(HttpClient, RefusesABadAddressAtOnce) {
    // 65536 is one past the highest port. The address with \r\n would put a header line of its own
    // into the request if it were sent as it stands, and \x7f is a control character, which has no
    // place in a URL.
    const char* addresses[] = {
        "http://",
        "http://127.0.0.1:65536/",
        "http://127.0.0.1:8x/",
        "http://127.0.0.1:-80/",
        "http://127.0.0.1:99999999999999999999/",
        "http://time server/",
        "http://127.0.0.1/Load Time.php",
        "http://127.0.0.1/Load_Time.php\r\nX-Injected: 1",
        "http://127.0.0.1/\x7f",
        "http://[::1/",
        "http://[not-v6]:80/",
        "http://[::1]x/",
        "ftp://127.0.0.1/",
        "",
    };
    for (const char* url : addresses) {
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        auto request = http.get(url);
        // Checked with no poll() in between: the refusal has to be there when get() returns, and
        // the request must not count as open.
        ASSERT_TRUE(request->done()) << url;
        EXPECT_FALSE(request->answer().ok) << url;
        EXPECT_FALSE(request->answer().error.empty()) << url;
        EXPECT_EQ(http.openRequests(), 0u) << url;
    }
}

TEST(HttpClient, ConnectsToIPv6AndToAHostName) {
    ScriptedServer v6({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nv6"}, AF_INET6);
    FakeTimeServer v4;
    v4.answer("by name");
    struct Case {
        std::string url;
        const char* body;
    };
    std::vector<Case> cases{{"http://localhost:" + std::to_string(v4.port()) + "/Load_Time.php", "by name"}};
    // A machine without IPv6 loopback skips this case instead of failing it.
    if (v6.listening()) cases.push_back({v6.address() + "/Load_Time.php", "v6"});
    for (const Case& c : cases) {
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        auto request = http.get(c.url);
        // get() only begins the request. Neither the name lookup nor the connection may be waited
        // for inside it, as that would hold up a frame.
        EXPECT_FALSE(request->done()) << c.url;
        answer(http, request);
        EXPECT_TRUE(request->answer().ok) << c.url << ": " << request->answer().error;
        EXPECT_EQ(request->answer().body, c.body) << c.url;
    }
}

TEST(HttpClient, ARequestDroppedOrLeftAtTheEndLeavesNothingBehind) {
    FakeTimeServer server;
    const std::string byName = "http://localhost:" + std::to_string(server.port()) + "/Load_Time.php";
    LoopbackSocket silent(true);
    {
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        auto looking = http.get(byName);
        auto connected = http.get(silent.address() + "/Load_Time.php");
        http.poll();
        // Both requests are still open after one poll, so the drops below hit requests that are
        // under way.
        EXPECT_EQ(http.openRequests(), 2u);
        // Letting go of the handle is how a request is cancelled. The client notices at its next
        // poll(), which is why one comes before the count is checked again.
        looking.reset();
        connected.reset();
        http.poll();
        EXPECT_EQ(http.openRequests(), 0u);
    }
    // Declared outside the block so that the handle outlives the client that made it.
    HttpRequest left;
    {
        auto client = makeHttp(kShortLimits);
        Http& http = *client;
        // Never polled, so the request is still unanswered when the client is destroyed at the end
        // of the block.
        left = http.get(byName);
    }
    ASSERT_TRUE(left->done()) << "the client's end answers what it leaves";
    EXPECT_FALSE(left->answer().ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // lookups end alone, on nothing freed
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kLateBy = 6;  // the sanitizers slow every frame several times
#else
// Seconds allowed on top of a request's own limit before a test calls it late.
constexpr double kLateBy = 1.5;
#endif

TEST(HttpClient, AServerThatNeverStopsIsEndedByTheLimitsAndTheFramesGoOn) {
    struct Case {
        Hostile kind;
        const char* why;  // part of the error
        bool toTheEnd;    // it keeps the request open until the whole request's limit
    };
    const Case cases[] = {
        // Every header line of a request's answers counts, trailers and interim ones too.
        {Hostile::EndlessTrailers, "header is longer than 16 KiB", false},
        {Hostile::EndlessContinue, "header is longer than 16 KiB", false},
        {Hostile::Garbage, "", false},
        {Hostile::HugeBody, "longer than 1024 bytes", false},
        {Hostile::SlowDrip, "timed out", true},
    };
    // The whole request gets 2 s here, enough to count frames while a server keeps sending.
    const HttpLimits limits{1, 2, 1024};
    for (const Case& c : cases) {
        SCOPED_TRACE(hostileName(c.kind));
        HostileServer server(c.kind);
        auto client = makeHttp(limits);
        const auto began = std::chrono::steady_clock::now();
        auto request = client->get(server.address() + "/Load_Time.php");
        int frames = 0;
        // Guards the test against a client that ignores its limits; with them working, the loop
        // ends after about 2 s at the latest.
        while (!request->done() && std::chrono::steady_clock::now() - began < std::chrono::seconds(30)) {
            client->poll();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ASSERT_TRUE(request->done()) << "still open after 30 s";
        EXPECT_FALSE(request->answer().ok);
        EXPECT_TRUE(request->answer().body.empty());
        EXPECT_NE(request->answer().error.find(c.why), std::string::npos) << request->answer().error;
        EXPECT_FALSE(request->answer().error.empty());
        EXPECT_LT(took, limits.totalSeconds + kLateBy) << "ended by the whole request's limit";
        EXPECT_EQ(client->openRequests(), 0u);
        // A failed request must not be tried again on a second connection.
        EXPECT_EQ(server.connections(), 1);
        if (c.toTheEnd) {
            // The small allowance covers a client clock that rounds the limit slightly early.
            EXPECT_GE(took, limits.totalSeconds - 0.05);
            // More than 100 turns in about 2 s means a turn took some 20 ms or less on average, so
            // poll() did not sit waiting on the server.
            EXPECT_GT(frames, 100) << "the frames went on while the server sent";
            EXPECT_GT(server.bytesSent(), 100u) << "the server kept sending up to the end";
        }
    }
}

TEST(HttpClient, ManyHostileRequestsAtOnceAllEndByTheirLimits) {
    std::vector<std::unique_ptr<HostileServer>> servers;
    // Servers, and then requests, are made in the order of kHostileKinds, so index i names the
    // same kind in the messages below.
    for (Hostile kind : kHostileKinds) servers.push_back(std::make_unique<HostileServer>(kind));
    auto client = makeHttp(HttpLimits{1, 2, 1024});
    std::vector<HttpRequest> requests;
    for (auto& server : servers) requests.push_back(client->get(server->address() + "/Load_Time.php"));
    const auto began = std::chrono::steady_clock::now();
    auto allDone = [&] {
        return std::all_of(requests.begin(), requests.end(), [](const HttpRequest& r) { return r->done(); });
    };
    // One poll() per turn has to move every open request along, so a server that floods the client
    // cannot starve the others of their limits.
    while (!allDone() && std::chrono::steady_clock::now() - began < std::chrono::seconds(30)) {
        client->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(requests[i]->done()) << hostileName(kHostileKinds[i]);
        EXPECT_FALSE(requests[i]->answer().ok) << hostileName(kHostileKinds[i]);
    }
    // The bound is that of a single request, not a sum over the servers: the limits have to run
    // side by side.
    EXPECT_LT(took, 2 + kLateBy);
    EXPECT_EQ(client->openRequests(), 0u);
}

TEST(HttpClient, TheGameAsksTheTimeThroughLibcurl) {
    FakeTimeServer server;
    TempDir dir;
    const std::string script = dir.str() + "/script.txt";
    // Enough frames to keep the game running until the test kills it, so its maps can be read
    // while it is alive.
    std::ofstream(script) << "frames 10000000\n";
    const LaunchedGame game =
        launchGame(dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--seed", "3", "--script", script,
                         "--time-server", server.address()});
    ASSERT_GT(game.pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends as soon as the first request reaches the server. On a timeout the test still goes on to
    // kill the game and wait for it, and only then fails on the count.
    while (server.requests() == 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its answer read, the game plays on
    // Has to be read before the kill, because the mappings go away with the process.
    const std::string maps = fileText("/proc/" + std::to_string(game.pid) + "/maps");
    ::kill(game.pid, SIGKILL);
    waitForGame(game);
    ASSERT_GE(server.requests(), 1) << "the game asked the time";
    // Shows that the maps were really read. Without it, a game that had already ended would look
    // like one that lacks the two libraries checked next.
    ASSERT_TRUE(mapped(maps, "fernhollow")) << "the game still ran when its maps were read";
    EXPECT_TRUE(mapped(maps, "libcurl.so")) << "the client is libcurl's, linked with the game";
    EXPECT_TRUE(mapped(maps, "libSDL2_image")) << "the sprites are drawn through SDL_image, linked with the game";
}

}  // namespace
}  // namespace fh::testing
