#pragma once
// A helper program the game starts and ends: no shell, its output read line by line
// without ever waiting.
#include <optional>
#include <string>
#include <vector>

namespace fh {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { end(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args`. Its standard output comes here through a pipe; its
    // standard input is a pipe the game holds open, so it reads end of file once the
    // game has gone, however that happened; its errors go where the game's go. False,
    // with `error` filled, when it cannot start.
    bool start(const std::string& program, const std::vector<std::string>& args, std::string& error);
    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }

    // The next whole line of its output once one has arrived (a last line without a
    // line end once the output is closed); never waits.
    std::optional<std::string> readLine();
    bool outputClosed() const { return closed_; }

    // Whether it still runs; an ended child is reaped here.
    bool running();
    // Asks it to end, gives it a second, then kills it.
    void end();

private:
    void closePipes();

    int pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    bool closed_ = false;
    std::string buffer_;
};

}  // namespace fh
