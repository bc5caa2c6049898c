// fernhollow-time on a free loopback port, asked as the daily reward asks it.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <httplib.h>

#include "core/prefs_values.h"
#include "support/binary_run.h"

namespace fh {
namespace {

// The server as a child process; its first line says where it serves.
class TimeServer {
public:
    // Port 0 lets the system pick a free port, so runs side by side do not collide; the port is
    // then learned from the first line. If anything fails here, that line stays empty and the
    // tests stop at their port check.
    explicit TimeServer(std::vector<std::string> envChanges) {
        std::vector<std::string> args{FH_TIME_SERVER, "--port", "0"};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so all strings are in place before the first
        // is taken. posix_spawn needs both lists to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = testing::changedEnvironment(envChanges);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        // With -1 stored, stop() knows that there is no child to signal.
        if (posix_spawn(&pid_, FH_TIME_SERVER, &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        // The parent must give up its own write end, or the pipe would never report its end when
        // the server dies early and the loop would sit out its whole timeout.
        close(out[1]);
        // Bounded, so a server that never starts fails the test instead of hanging it.
        pollfd p{out[0], POLLIN, 0};
        // Reading byte by byte ends exactly at the line's end, which is not stored. The 20 seconds
        // apply to each byte waited for, and a closed pipe ends the loop as well.
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 20000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
        close(out[0]);
    }
    // A failed ASSERT leaves the test early, and the child is still ended and reaped here.
    ~TimeServer() { stop(); }

    // SIGTERM, as a game ending its child would; returns the exit status.
    int stop() {
        // A second call, such as the destructor's after an explicit stop, returns the stored
        // status. The check also keeps kill() from getting -1, which would signal every process
        // this user may reach.
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int st = 0;
        waitpid(pid_, &st, 0);
        pid_ = -1;
        // Death by the signal itself gives -1, so a result of 0 means the server caught SIGTERM
        // and left by its own exit.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

    std::string firstLine;

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// "http://127.0.0.1:PORT/Load_Time.php" -> PORT
int portOf(const std::string& url) {
    std::smatch m;
    // The whole line has to match; an empty one or one with extra text gives -1.
    if (!std::regex_match(url, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/Load_Time\.php)"))) return -1;
    return std::stoi(m[1]);
}

TEST(TimeServer, AnswersItsLocalTimeAndNothingElseAndStopsCleanly) {
    // Seoul time, nine hours ahead of UTC all year: an answer in UTC would be caught.
    TimeServer server({"TZ=KST-9"});
    const int port = portOf(server.firstLine);
    ASSERT_GT(port, 0) << "first line: " << server.firstLine;

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto res = client.Get("/Load_Time.php");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(std::regex_match(res->body, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << res->body;
    const auto answered = parseTimestamp(res->body);
    ASSERT_TRUE(answered) << res->body;

    // Shifting the clock by nine hours and splitting it as UTC gives Seoul's wall time without
    // touching this process's own zone. In the TZ form given to the server the sign runs the other
    // way, so KST-9 means nine hours ahead.
    const std::time_t seoul = std::time(nullptr) + 9 * 3600;
    std::tm fields{};
    gmtime_r(&seoul, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
    const auto expected = parseTimestamp(text);
    ASSERT_TRUE(expected);
    // An answer in UTC would be 32400 seconds off, while 120 leaves room for a slow machine.
    EXPECT_LT(std::abs(*answered - *expected), 120.0) << "answered " << res->body << ", Seoul is at " << text;
    EXPECT_EQ(server.stop(), 0);
}

TEST(TimeServer, EveryOtherPathIsNotFound) {
    TimeServer server({});
    const int port = portOf(server.firstLine);
    ASSERT_GT(port, 0) << "first line: " << server.firstLine;
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // Near misses of the real path: other case, a trailing slash, an added or missing ending. Each
    // time has colons in it, so a body without one cannot carry a time.
    for (const char* path : {"/", "/load_time.php", "/Load_Time.php/", "/Load_Time.php.bak", "/Load_Time", "/index.html"}) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find(':'), std::string::npos) << path << " gave a time: " << res->body;
    }
    const auto query = client.Get("/Load_Time.php?day=1");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 200) << "the page takes no parameters and ignores them";
}

TEST(TimeServer, APortInUseIsReportedAndEndsTheServer) {
    // Must stay alive to the end of the test, since it is the one holding the port.
    TimeServer first({});
    const int port = portOf(first.firstLine);
    ASSERT_GT(port, 0);
    testing::TempDir dir;
    const auto second = testing::spawnGame(dir, {FH_TIME_SERVER, "--port", std::to_string(port)});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1 port " + std::to_string(port)), std::string::npos)
        << second.err;
}

}  // namespace
}  // namespace fh
