// fernhollow-time on a free loopback port, asked as the daily reward asks it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <httplib.h>

#include "core/prefs_values.h"
#include "support/binary_run.h"

namespace fh {
namespace {

// The server as a child process; its first line says where it serves. Its standard
// input is the test's, or with `inputPipe` a pipe the test holds (endInput closes it).
class TimeServer {
public:
    // Port 0 lets the system pick a free port, and the first line printed tells which. If any step
    // fails, firstLine stays empty or cut short, portOf gives -1 and the test stops at its port
    // check.
    explicit TimeServer(std::vector<std::string> envChanges, std::vector<std::string> extra = {},
                        bool inputPipe = false) {
        std::vector<std::string> args{FH_TIME_SERVER, "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // argv holds pointers into the strings of args, and envp likewise into env, so neither
        // vector may change until posix_spawn has returned. Both arrays must end in a null
        // pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = testing::changedEnvironment(envChanges);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) return;
        int in[2] = {-1, -1};
        // Close-on-exec keeps the write end out of this child and of servers started later. A copy
        // held there would keep the pipe open, and endInput would not bring the end of input. The
        // copy that dup2 puts on descriptor 0 does not carry the flag, so the child keeps its
        // input.
        if (inputPipe && pipe2(in, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        if (inputPipe) posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        if (posix_spawn(&pid_, FH_TIME_SERVER, &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        // With the test's own write end closed, a server that dies before printing gives an end of
        // file at once, not a wait for the timeout.
        close(out[1]);
        if (inputPipe) {
            close(in[0]);
            input_ = in[1];
        }
        // Bounded, so a server that never starts fails the test instead of hanging it.
        pollfd p{out[0], POLLIN, 0};
        // The 20 seconds count for each byte, not for the whole line. Reading stops at the
        // newline, which is not kept.
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 20000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') firstLine += c;
        close(out[0]);
    }
    // Both calls may follow an earlier one by the test: endInput leaves -1 behind, and stop
    // returns at once when the child has been reaped.
    ~TimeServer() {
        endInput();
        stop();
    }

    // SIGTERM, as a game ending its child would; returns the exit status.
    int stop() {
        // This guard matters for kill: a pid of 0 would signal the test's own process group, and
        // -1 every process it may signal.
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        return reap();
    }
    void endInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }
    // Whether it has ended within `seconds`; its exit status is then status().
    bool endsWithin(double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0 && std::chrono::steady_clock::now() < giveUp) {
            int st = 0;
            // WNOHANG makes this a look and not a wait. A child found ended is reaped here, so
            // pid_ is cleared to keep stop from signalling a number the system may have given to
            // another process.
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return pid_ <= 0;
    }
    int status() const { return status_; }

    std::string firstLine;

private:
    int reap() {
        int st = 0;
        waitpid(pid_, &st, 0);
        pid_ = -1;
        // A death by signal gives -1, so it cannot pass for a clean exit with 0.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }
    pid_t pid_ = -1;
    int input_ = -1;
    int status_ = -1;
};

// "http://127.0.0.1:PORT/Load_Time.php" -> PORT
int portOf(const std::string& url) {
    std::smatch m;
    // The whole line has to match, so a different host, path or any extra text gives -1.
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

    // Nine hours are added by hand and gmtime_r adds no zone, so the expected time does not depend
    // on the zone of the machine. In a POSIX TZ value the sign counts westward, so KST-9 lies nine
    // hours ahead of UTC.
    const std::time_t seoul = std::time(nullptr) + 9 * 3600;
    std::tm fields{};
    gmtime_r(&seoul, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
    const auto expected = parseTimestamp(text);
    ASSERT_TRUE(expected);
    // The tolerance covers the time between the answer and this reading of the clock, while an
    // answer in the wrong zone would be hours off.
    EXPECT_LT(std::abs(*answered - *expected), 120.0) << "answered " << res->body << ", Seoul is at " << text;
    // Status 0 after SIGTERM shows that the server handled the signal and ended by itself; killed
    // by it, stop would return -1.
    EXPECT_EQ(server.stop(), 0);
}

TEST(TimeServer, EveryOtherPathIsNotFound) {
    TimeServer server({});
    const int port = portOf(server.firstLine);
    ASSERT_GT(port, 0) << "first line: " << server.firstLine;
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // Near misses of the real path: other case, a slash or suffix added, the extension left off.
    // They demand an exact match.
    for (const char* path : {"/", "/load_time.php", "/Load_Time.php/", "/Load_Time.php.bak", "/Load_Time", "/index.html"}) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 404) << path;
        // A time of day has colons, so a body without one cannot contain it.
        EXPECT_EQ(res->body.find(':'), std::string::npos) << path << " gave a time: " << res->body;
    }
    const auto query = client.Get("/Load_Time.php?day=1");
    ASSERT_TRUE(query);
    EXPECT_EQ(query->status, 200) << "the page takes no parameters and ignores them";
}

TEST(TimeServer, APortInUseIsReportedAndEndsTheServer) {
    TimeServer first({});
    const int port = portOf(first.firstLine);
    ASSERT_GT(port, 0);
    testing::TempDir dir;
    // `first` still listens here, which makes the port surely taken. spawnGame is handed the
    // server's own program in place of the game.
    const auto second = testing::spawnGame(dir, {FH_TIME_SERVER, "--port", std::to_string(port)});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1 port " + std::to_string(port)), std::string::npos)
        << second.err;
}

// A connection to the server on loopback that sends `first` and then nothing.
int connectQuietly(int port, const std::string& first = "") {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    // MSG_NOSIGNAL turns a connection already closed by the server into an error return; otherwise
    // SIGPIPE would end the whole test program.
    if (!first.empty() && send(fd, first.data(), first.size(), MSG_NOSIGNAL) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(TimeServer, IdleAndHalfSentConnectionsLeaveItAnsweringAndAreLetGo) {
    TimeServer server({});
    const int port = portOf(server.firstLine);
    ASSERT_GT(port, 0) << "first line: " << server.firstLine;
    // 200 connections send nothing and 40 stop in the middle of the request line. All stay open
    // during the request below, so a server that waits on each in turn would not answer in time.
    std::vector<int> quiet;
    for (int i = 0; i < 200; ++i) quiet.push_back(connectQuietly(port));
    for (int i = 0; i < 40; ++i) quiet.push_back(connectQuietly(port, "GET /Load_Ti"));
    for (int fd : quiet) ASSERT_GE(fd, 0) << "a loopback connection failed";

    // The game's own limits: 5 s to connect, 10 s for the whole request.
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto res = client.Get("/Load_Time.php");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(parseTimestamp(res->body)) << res->body;

    // Each quiet connection is closed by the server in a bounded time.
    for (int fd : {quiet.front(), quiet.back()}) {
        // The front connection is a silent one and the back one half sent, so each kind is tested
        // once.
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1) << "a connection that sends nothing is held open";
        char c = 0;
        // recv gives 0 for an orderly close and -1 for a reset, and both count as let go. A byte
        // received would be an answer.
        EXPECT_LE(recv(fd, &c, 1, 0), 0) << "it is closed, not answered";
    }
    for (int fd : quiet) close(fd);
}

TEST(TimeServer, WithEndWithInputItEndsWhenItsInputEndsAndStartedByHandItRunsOn) {
    // Both servers get a pipe as input and lose it in the same way; only the option differs, so it
    // alone explains why one ends and the other stays.
    TimeServer byHand({}, {}, true);
    TimeServer started({}, {"--end-with-input"}, true);
    ASSERT_GT(portOf(byHand.firstLine), 0) << byHand.firstLine;
    ASSERT_GT(portOf(started.firstLine), 0) << started.firstLine;
    byHand.endInput();
    started.endInput();
    EXPECT_TRUE(started.endsWithin(10)) << "the server outlived the end of its input";
    EXPECT_EQ(started.status(), 0);
    // Half a second without an exit is weak proof alone, so the request below also shows that the
    // server still answers.
    EXPECT_FALSE(byHand.endsWithin(0.5)) << "a server started by hand ended with its input";
    httplib::Client client("127.0.0.1", portOf(byHand.firstLine));
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const auto res = client.Get("/Load_Time.php");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
}

// The children of `pid` whose program is `name`.
std::vector<pid_t> childrenNamed(pid_t pid, const std::string& name) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        // In /proc the entries made of digits alone are processes.
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then passed over.
        if (!std::getline(stat, line)) continue;
        // The name stands in parentheses and may contain spaces or parentheses itself, so it runs
        // from the first opening to the last closing one.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        // Behind the closing parenthesis and a space come the state and the parent: "123
        // (fernhollow-time) S 77" gives S and 77.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        // The kernel keeps only 15 characters of a program's name, so the wanted name is cut to
        // the same length. "fernhollow-time" has exactly 15.
        if (parent == pid && line.substr(open + 1, close - open - 1) == name.substr(0, 15)) found.push_back(std::stoi(id));
    }
    return found;
}

// Gone, or ended and waiting only for someone to reap it.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    // Z is a process that has ended but is not yet reaped, X one that is dead. The orphaned server
    // is not the test's child, so the test cannot reap it and has to accept Z.
    return close != std::string::npos && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

TEST(TimeServer, ASigkilledGameLeavesNoServerRunning) {
    testing::TempDir dir;
    // The script waits far longer than the test lasts, so the game does not end on its own before
    // it is killed.
    std::ofstream(dir.str() + "/long.txt") << "wait 100000\n";
    testing::LaunchedGame game =
        testing::launchGame(dir, {FH_BINARY, "--headless", "--data-dir", dir.str() + "/data", "--script",
                                  dir.str() + "/long.txt", "--time-server", "local"});
    ASSERT_GT(game.pid, 0);
    std::vector<pid_t> servers;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (servers.empty() && std::chrono::steady_clock::now() < giveUp) {
        servers = childrenNamed(game.pid, "fernhollow-time");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL cannot be caught, so no cleanup of the game runs and the server has to notice the
    // end by itself.
    kill(game.pid, SIGKILL);
    testing::waitForGame(game);
    // Checked only after the game is killed and waited for, so a failure here leaves no game
    // behind.
    ASSERT_EQ(servers.size(), 1u) << "the game started no time server";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ended(servers[0]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended(servers[0])) << "the time server " << servers[0] << " outlived the game that started it";
    // After a failed check the server is removed by force, so that it does not outlive the test
    // run.
    if (!ended(servers[0])) kill(servers[0], SIGKILL);
}

}  // namespace
}  // namespace fh
