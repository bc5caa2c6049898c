#pragma once
// A headless game reading its script from a pipe, line by line as the test sends it:
// between two sends it waits on the pipe and runs no frame, so the test can look at
// its store, or kill it, at a moment it chose.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/binary_run.h"

namespace fh::testing {

class PipedGame {
public:
    // `extra` follows the data folder, seed and script; `env` as changedEnvironment takes it.
    PipedGame(const TempDir& dir, const std::string& dataDir, const std::string& name,
              const std::vector<std::string>& extra = {}, const std::vector<std::string>& env = {})
        : dir_(dir.str()), name_(name) {
        ::signal(SIGPIPE, SIG_IGN);
        fifo_ = dir_ + "/" + name + "script.fifo";
        ::mkfifo(fifo_.c_str(), 0600);
        std::vector<std::string> args{FH_BINARY, "--headless", "--data-dir", dataDir, "--seed", "3",
                                      "--script", fifo_, "--time-server", kNoTimeServer};
        args.insert(args.end(), extra.begin(), extra.end());
        game_ = launchGame(dir, args, env, name);
        // the game opens the pipe once its store is open; it may also end before
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (fd_ < 0 && !ended() && std::chrono::steady_clock::now() < deadline) {
            fd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    ~PipedGame() {
        if (!ended()) kill();
        if (fd_ >= 0) ::close(fd_);
    }
    PipedGame(const PipedGame&) = delete;
    PipedGame& operator=(const PipedGame&) = delete;

    // Sends `lines` without waiting for the game to run them.
    void send(const std::string& lines) {
        ASSERT_GE(fd_, 0) << "the game never read its script";
        ASSERT_EQ(::write(fd_, lines.data(), lines.size()), ssize_t(lines.size()));
    }
    // Sends `lines` and waits until the game has run them (a screenshot file marks the
    // place, as its standard output is only seen at the end). False when it ended first.
    bool run(const std::string& lines) {
        if (fd_ < 0) return false;
        const std::string mark = dir_ + "/" + name_ + "mark" + std::to_string(++marks_) + ".png";
        const std::string sent = lines + "screenshot " + mark + "\n";
        if (::write(fd_, sent.data(), sent.size()) != ssize_t(sent.size())) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!std::filesystem::exists(mark)) {
            if (ended() || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // SIGKILL, as a phone ends an app; true when the game was still running.
    bool kill() {
        if (ended()) return false;
        ::kill(game_.pid, SIGKILL);
        int st = 0;
        ::waitpid(game_.pid, &st, 0);
        status_ = -1;
        return true;
    }
    // Ends the script and waits for the game to end by itself: its status and output.
    BinaryRun finish() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!ended()) {
            int st = 0;
            ::waitpid(game_.pid, &st, 0);
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        return {status_, out(), err()};
    }
    std::string out() const { return fileText(game_.outFile); }
    std::string err() const { return fileText(game_.errFile); }

private:
    bool ended() {
        if (status_ != kRunning) return true;
        int st = 0;
        if (::waitpid(game_.pid, &st, WNOHANG) != game_.pid) return false;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return true;
    }
    static constexpr int kRunning = -2;
    std::string dir_, name_, fifo_;
    int marks_ = 0;
    LaunchedGame game_;
    int fd_ = -1;
    int status_ = kRunning;
};

}  // namespace fh::testing
