// The platform's HTTP client and the time server it asks: a fixed address, or a local
// program started beside the game.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "core/prefs_values.h"
#include "platform/child_process.h"
#include "platform/http.h"
#include "platform/time_server.h"
#include "support/fake_time_server.h"

namespace fh::testing {
namespace {

// The third value is the longest body that is kept, in bytes: 1024 passes and 1025 fails. The
// other two are small so that a hanging request fails long before pollUntilAnswered() gives up at
// 10 s.
constexpr HttpLimits kShortLimits{0.3, 0.6, 1024};

// Polls as the engine would, once a "frame", until the request has its answer.
// Returns the frames it took.
int pollUntilAnswered(const std::function<void()>& poll, const HttpRequest& request) {
    int frames = 0;
    // A steady clock keeps the deadline right even if the machine's wall clock is set while the
    // test runs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The state is checked before polling, so a request that is already answered costs no frame
    // and the function returns 0.
    while (!request->done() && std::chrono::steady_clock::now() < giveUp) {
        poll();
        ++frames;
        // Each frame lasts at least 1 ms, so the frame count tells roughly how long the request
        // took, with one poll per frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value. The
    // caller goes on to read the answer even after a timeout.
    EXPECT_TRUE(request->done()) << "no answer within 10 s";
    return frames;
}

// Signal 0 delivers nothing and only asks whether the pid exists. EPERM still means there is a
// process, so ESRCH alone counts as gone. A child that has ended but was not waited for also
// counts as existing, so a false result proves that it was reaped.
bool processExists(int pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// The local time server's process once asked: none in the frame of the first request,
// started in the next one.
int pidFromTheFrameAfter(TimeServer& time) {
    // Only the time server is polled here, not the HTTP client, so the pid is read before any
    // request can be answered. The caller must have made a request first, and a result of 0 or
    // less means no process was started.
    time.poll();
    EXPECT_LE(time.localPid(), 0) << "started only from the next frame";
    time.poll();
    return time.localPid();
}

TEST(HttpClient, FetchesThePageAsText) {
    FakeTimeServer server;
    server.answer("2026-12-23 12:00:00");
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    auto request = http.get(server.address() + "/Load_Time.php");
    EXPECT_FALSE(request->done()) << "nothing happens before the first poll";
    pollUntilAnswered([&] { http.poll(); }, request);
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_EQ(request->answer().body, "2026-12-23 12:00:00");
    EXPECT_EQ(server.requests(), 1);
    // The test still holds the request here, so the client lets go of a finished exchange by
    // itself.
    EXPECT_EQ(http.openRequests(), 0u);
}

TEST(HttpClient, EveryFaultIsAFailureAndTheFramesGoOn) {
    FakeTimeServer server;
    // One server and one silent socket serve all cases. What a case sets with server.answer()
    // stays set until a later case changes it.
    LoopbackSocket silent(true);
    struct Case {
        const char* name;
        // Called just before the request rather than when the table is built, because several
        // cases reconfigure the same server and would otherwise overwrite each other.
        std::function<std::string()> prepare;  // the address to ask
        // True where only the time limit ends the request, so that many frames must pass before
        // the failure.
        bool hangs;
        const char* why;  // part of the error
    };
    const std::string page = "/Load_Time.php";
    const Case cases[] = {
        {"refused", [&] { return refusingAddress() + page; }, false, "connect"},
        {"accepts and never answers", [&] { return silent.address() + page; }, true, "timed out"},
        {"answers after 30 s", [&] { server.answer("2026-12-23 12:00:00", 200, 30); return server.address() + page; }, true, "timed out"},
        {"a 1 MiB body", [&] { server.answer(std::string(1 << 20, '7')); return server.address() + page; }, false, "longer than 1024"},
        {"1025 bytes", [&] { server.answer(std::string(1025, '7')); return server.address() + page; }, false, "longer than 1024"},
        {"status 500", [&] { server.answer("2026-12-23 12:00:00", 500); return server.address() + page; }, false, "HTTP status 500"},
        {"status 404", [&] { return server.address() + "/Other.php"; }, false, "HTTP status 404"},
        {"not http", [&] { return "ftp://127.0.0.1/Load_Time.php"; }, false, "not an http"},
        {"a file", [&] { return "file:///etc/hostname"; }, false, "not an http"},
    };
    for (const Case& c : cases) {
        // A new client for each case, so a request that hung or was cut off cannot affect the next
        // one.
        auto client = makeHttp(kShortLimits);
    Http& http = *client;
        auto request = http.get(c.prepare());
        int frames = pollUntilAnswered([&] { http.poll(); }, request);
        EXPECT_FALSE(request->answer().ok) << c.name;
        // A failure carries no part of a body: neither the first 1024 bytes of one that is too
        // long nor the text sent along with status 500.
        EXPECT_TRUE(request->answer().body.empty()) << c.name;
        EXPECT_FALSE(request->answer().error.empty()) << c.name;
        EXPECT_NE(request->answer().error.find(c.why), std::string::npos) << c.name << ": " << request->answer().error;
        if (c.hangs) {
            // A poll that blocked until the time limit would give only a frame or so. More than 20
            // frames of about 1 ms show that the poll returns at once while the request is still
            // open.
            EXPECT_GT(frames, 20) << c.name << ": polls kept coming while the request hung";
        }
    }
}

TEST(HttpClient, AnAnswerOfExactlyTheLimitIsKept) {
    FakeTimeServer server;
    // Together with the 1025 byte case above this fixes the limit as inclusive.
    server.answer(std::string(1024, 'x'));
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    auto request = http.get(server.address() + "/Load_Time.php");
    pollUntilAnswered([&] { http.poll(); }, request);
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_EQ(request->answer().body.size(), 1024u);
}

TEST(HttpClient, ARequestNobodyHoldsIsDropped) {
    LoopbackSocket silent(true);
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    auto request = http.get(silent.address() + "/Load_Time.php");
    // The first poll opens the request, and the silent socket keeps it open, so the count of 1
    // below does not depend on timing.
    http.poll();
    EXPECT_EQ(http.openRequests(), 1u);
    // Gives up the test's hold on the request. The client has to notice this in its next poll and
    // drop the transfer instead of waiting for the time limit.
    request.reset();
    http.poll();
    EXPECT_EQ(http.openRequests(), 0u);
}

TEST(HttpAnswer, AwaitingInATaskHandsOverTheAnswer) {
    auto done = std::make_shared<HttpExchange>();
    // The awaiter's methods are called by hand, so no coroutine has to run: await_ready() follows
    // the state of the exchange, and await_resume() hands over what finish() stored.
    AwaitAnswer waiting = answerOf(done);
    EXPECT_FALSE(waiting.await_ready());
    done->finish({true, "2026-12-23 12:00:00", ""});
    EXPECT_TRUE(waiting.await_ready());
    EXPECT_EQ(waiting.await_resume().body, "2026-12-23 12:00:00");
    // Without an exchange there is still an answer to read, one that says it failed.
    EXPECT_FALSE(answerOf(nullptr).await_resume().ok);
}

TEST(TimeServerSetting, TheSettingsFileNamesTheServerAndLocalIsTheDefault) {
    // Whatever gives no usable text falls back to the local server: no file, no entry, broken
    // JSON, an empty text and a number in place of a text.
    EXPECT_EQ(timeServerSetting(std::nullopt), "local");
    EXPECT_EQ(timeServerSetting(std::string("{}")), "local");
    EXPECT_EQ(timeServerSetting(std::string("not json")), "local");
    EXPECT_EQ(timeServerSetting(std::string(R"({"timeServer": ""})")), "local");
    EXPECT_EQ(timeServerSetting(std::string(R"({"timeServer": 7})")), "local");
    EXPECT_EQ(timeServerSetting(std::string(R"({"timeServer": "https://time.example.org"})")),
              "https://time.example.org");
}

TEST(TimeServerSetting, ThePageJoinsTheAddress) {
    // The three ways to join: a slash is added where none is, an existing slash is not doubled,
    // and an address that already ends in the page's name stays as it is.
    EXPECT_EQ(pageAddress("http://127.0.0.1:9", "Load_Time.php"), "http://127.0.0.1:9/Load_Time.php");
    EXPECT_EQ(pageAddress("http://h/time/", "Load_Time.php"), "http://h/time/Load_Time.php");
    EXPECT_EQ(pageAddress("http://h/time/Load_Time.php", "Load_Time.php"), "http://h/time/Load_Time.php");
}

TEST(TimeServerSetting, TheLocalServersFirstLineNamesItsPort) {
    struct Case {
        const char* line;
        std::optional<int> port;
    };
    const Case cases[] = {
        {"40321", 40321},     {"40321 ", 40321},          {"port 8080", 8080},
        {"listening on 127.0.0.1:5000", 5000},            {"1", 1},
        {"65535", 65535},     {"65536", std::nullopt},     {"0", std::nullopt},
        {"", std::nullopt},   {"ready", std::nullopt},     {"12ab34", std::nullopt},
        {"123456", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(portFromLine(c.line), c.port) << '"' << c.line << '"';
}

TEST(TimeServerSetting, TheLocalServersFirstLineNamesItsAddress) {
    struct Case {
        const char* line;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"http://127.0.0.1:40321/Load_Time.php", "http://127.0.0.1:40321"},
        {"http://127.0.0.1:40321", "http://127.0.0.1:40321"},
        {"http://[::1]:40321/Load_Time.php", "http://[::1]:40321"},
        {"40321", "http://127.0.0.1:40321"},
        {"http:///Load_Time.php", std::nullopt},
        {"listening", std::nullopt},
        {"ftp://127.0.0.1:21/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(localServerAddress(c.line), c.address) << '"' << c.line << '"';
}

TEST(TimeServerClient, AFixedAddressIsAskedForThePage) {
    FakeTimeServer server;
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    // With a fixed address there is no program to start, so its description stays empty.
    TimeServer time(http, server.address(), {});
    EXPECT_FALSE(time.local());
    auto request = time.get("Load_Time.php");
    pollUntilAnswered([&] { time.poll(); http.poll(); }, request);
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_EQ(server.requests(), 1);
}

TEST(TimeServerClient, TheLocalProgramIsAskedOnceItNamesItsPort) {
    FakeTimeServer server;
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    // A stand-in that names the test server's port and ends.
    TimeServer time(http, "local", {"/bin/echo", {std::to_string(server.port())}, 5});
    EXPECT_TRUE(time.local());
    // Both requests are made before the port is known. Each one has to be kept and sent on, which
    // the count of 2 at the end confirms.
    auto first = time.get("Load_Time.php");
    auto second = time.get("Load_Time.php");
    EXPECT_FALSE(first->done()) << "the requests wait for the port";
    pollUntilAnswered([&] { time.poll(); http.poll(); }, first);
    // The second request may have been answered during the first loop, in which case this returns
    // without a poll.
    pollUntilAnswered([&] { time.poll(); http.poll(); }, second);
    EXPECT_TRUE(first->answer().ok) << first->answer().error;
    EXPECT_TRUE(second->answer().ok) << second->answer().error;
    EXPECT_EQ(server.requests(), 2);
}

TEST(TimeServerClient, TheLocalProgramMayNameItsPagesAddress) {
    FakeTimeServer server;
    auto client = makeHttp(kShortLimits);
    Http& http = *client;
    // The line already holds the page's name. It must not end up in the address twice, since the
    // test server answers an unknown path with 404.
    TimeServer time(http, "local", {"/bin/echo", {server.address() + "/Load_Time.php"}, 5});
    auto request = time.get("Load_Time.php");
    pollUntilAnswered([&] { time.poll(); http.poll(); }, request);
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
    EXPECT_EQ(server.requests(), 1);
}

TEST(TimeServerClient, TheGamesOwnServerAnswersTheTimeAndEndsWithTheGame) {
    // Declared outside the block because the process is looked for after the time server has been
    // destroyed.
    int pid = 0;
    {
        auto client = makeHttp(kShortLimits);
    Http& http = *client;
        TimeServer time(http, "local", {FH_TIME_SERVER});
        auto request = time.get("Load_Time.php");
        pid = pidFromTheFrameAfter(time);
        // Fatal, because kill() gives 0 and negative pids another meaning, such as the caller's
        // own process group, and the check after the block would then prove nothing.
        ASSERT_GT(pid, 0);
        pollUntilAnswered([&] { time.poll(); http.poll(); }, request);
        ASSERT_TRUE(request->answer().ok) << request->answer().error;
        EXPECT_TRUE(parseTimestamp(request->answer().body)) << request->answer().body;
        // A search that may only match at position 0 is a prefix test. The port after it differs
        // from run to run.
        EXPECT_EQ(time.address().rfind("http://127.0.0.1:", 0), 0u) << time.address();
        auto again = time.get("Load_Time.php");
        pollUntilAnswered([&] { time.poll(); http.poll(); }, again);
        EXPECT_TRUE(again->answer().ok) << again->answer().error;
        EXPECT_EQ(time.localPid(), pid) << "one server for every request";
    }
    EXPECT_FALSE(processExists(pid)) << "ended and reaped";
}

TEST(TimeServerClient, ALocalProgramThatCannotServeFailsItsRequests) {
    struct Case {
        const char* name;
        TimeServer::LocalProgram program;
    };
    // Four ways to get no port: the program cannot be started, its line has no number, it ends
    // without output, or it stays silent beyond its time limit. The last field is that limit, and
    // each value lies below the 10 s that pollUntilAnswered() waits.
    const Case cases[] = {
        {"missing", {"/nonexistent/fernhollow-time", {}, 5}},
        {"no port in its line", {"/bin/echo", {"ready"}, 5}},
        {"ends without a line", {"/bin/true", {}, 5}},
        {"names no port in time", {"/bin/sleep", {"30"}, 0.2}},
    };
    for (const Case& c : cases) {
        auto client = makeHttp(kShortLimits);
    Http& http = *client;
        TimeServer time(http, "local", c.program);
        auto request = time.get("Load_Time.php");
        pollUntilAnswered([&] { time.poll(); http.poll(); }, request);
        EXPECT_FALSE(request->answer().ok) << c.name;
        EXPECT_FALSE(request->answer().error.empty()) << c.name;
    }
}

TEST(TimeServerClient, TheLocalProgramEndsWithTheGame) {
    int pid = 0;
    {
        auto client = makeHttp(kShortLimits);
    Http& http = *client;
        // The limit of 30 is far longer than the block takes, so the program is ended by the
        // destruction of the time server and not by its own timeout.
        TimeServer time(http, "local", {"/bin/sleep", {"30"}, 30});
        auto request = time.get("Load_Time.php");
        pid = pidFromTheFrameAfter(time);
        ASSERT_GT(pid, 0);
        // One more poll while the program has printed nothing: waiting for its line must not end
        // it.
        time.poll();
        EXPECT_TRUE(processExists(pid));
    }
    EXPECT_FALSE(processExists(pid)) << "ended and reaped";
}

TEST(ChildProcess, ReadsLinesWithoutWaiting) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start("/bin/echo", {"first"}, error)) << error;
    std::optional<std::string> line;
    // Up to 5000 tries with at least 1 ms between them, so about 5 s for the child to start and
    // print. No line yet and no line at all look the same to the caller.
    for (int i = 0; i < 5000 && !line; ++i) {
        line = child.readLine();
        if (!line) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "first");

    ChildProcess quiet;
    ASSERT_TRUE(quiet.start("/bin/sleep", {"30"}, error)) << error;
    EXPECT_FALSE(quiet.readLine());
    EXPECT_TRUE(quiet.running()) << "the read came back while the child still ran: it did not wait for output";
    // Ends a child that would otherwise sleep for 30 s, and running() must know of it at once.
    quiet.end();
    EXPECT_FALSE(quiet.running());
}

}  // namespace
}  // namespace fh::testing
