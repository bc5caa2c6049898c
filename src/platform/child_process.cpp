/*
 * Spawns a child with pipes on its standard input and output and polls it without blocking. start
 * puts the read end of its output in non-blocking mode; readLine gathers what has arrived in
 * buffer_ and cuts lines from it; running and end reap the child and set pid_ to -1, so a reused
 * process id is not signalled later. closed_ marks the end of output, after which an unfinished
 * last line may be handed out.
 */
#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fh {

namespace {
// A line longer than this is not one the game waits for: it is handed over as it stands.
constexpr std::size_t kLongestLine = 256;
}  // namespace

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args, std::string& error) {
    // Ends a child from an earlier start first, so its process and descriptors are not leaked.
    end();
    if (::access(program.c_str(), X_OK) != 0) {
        error = program + ": " + std::strerror(errno);
        return false;
    }
    int outPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    // Close-on-exec keeps the game's own pipe ends out of the child; if it inherited the write end
    // of its input, it would never read end of file.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(inPipe, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        for (int fd : {outPipe[0], outPipe[1], inPipe[0], inPipe[1]})
            if (fd >= 0) ::close(fd);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the new descriptors open across exec; the originals close there.
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);

    // argv points into these strings, so words must be complete before the pointers are taken and
    // must outlive the spawn.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The file actions and the child's pipe ends are dropped whether or not the spawn worked: a
    // write end left open in the game would keep readLine from ever seeing end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(inPipe[0]);
    if (failed != 0) {
        ::close(outPipe[0]);
        ::close(inPipe[1]);
        error = program + ": " + std::strerror(failed);
        return false;
    }
    pid_ = pid;
    out_ = outPipe[0];
    in_ = inPipe[1];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
    closed_ = false;
    buffer_.clear();
    return true;
}

std::optional<std::string> ChildProcess::readLine() {
    char chunk[256];
    while (out_ >= 0 && !closed_) {
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            // Stops draining once past the limit, so a child that writes without pause cannot hold
            // the loop.
            if (buffer_.size() > kLongestLine) break;
            continue;
        }
        // Zero bytes is end of file; an interrupted read is retried, an empty pipe ends this
        // round, and other errors count as closed output.
        if (n == 0) closed_ = true;
        else if (errno == EINTR) continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK) closed_ = true;
        break;
    }
    const auto lineEnd = buffer_.find('\n');
    if (lineEnd != std::string::npos) {
        std::string line = buffer_.substr(0, lineEnd);
        buffer_.erase(0, lineEnd + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    }
    if ((closed_ || buffer_.size() > kLongestLine) && !buffer_.empty()) {
        std::string rest = std::move(buffer_);
        buffer_.clear();
        return rest;
    }
    return std::nullopt;
}

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    pid_ = -1;  // ended (and reaped), or not ours to wait for
    return false;
}

void ChildProcess::end() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool reaped = false;
        // Most children end within a millisecond or two: look often at first, so that
        // closing the game does not wait a whole step for them; a second in all.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (auto step = std::chrono::microseconds(200); !reaped;) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            // A result of -1, no such child to wait for, also ends the loop.
            if (r != 0) reaped = true;
            else if (std::chrono::steady_clock::now() >= deadline) break;
            else std::this_thread::sleep_for(step);
            step = std::min<std::chrono::microseconds>(step * 2, std::chrono::milliseconds(10));
        }
        if (!reaped) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    closePipes();
}

void ChildProcess::closePipes() {
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
    out_ = in_ = -1;
    closed_ = true;
}

}  // namespace fh
