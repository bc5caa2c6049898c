#pragma once
// Time servers on 127.0.0.1 for the HTTP client: one that answers what the test says
// (late, if asked), one that takes the connection and never answers, and an address
// where nothing listens.
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace fh::testing {

class FakeTimeServer {
public:
    FakeTimeServer() {
        server_.Get("/Load_Time.php", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            std::unique_lock lock(mutex_);
            Reply reply = reply_;
            if (!next_.empty()) {
                reply = next_.front();
                next_.pop_front();
            }
            if (reply.delaySeconds > 0)
                woken_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopping_; });
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("no loopback port for the test server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeTimeServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        woken_.notify_all();
        server_.stop();
        thread_.join();
    }
    FakeTimeServer(const FakeTimeServer&) = delete;
    FakeTimeServer& operator=(const FakeTimeServer&) = delete;

    // What the next requests get.
    void answer(std::string body, int status = 200, double delaySeconds = 0) {
        std::lock_guard lock(mutex_);
        reply_ = {std::move(body), status, delaySeconds};
    }
    // What the next requests get, one each in order, before the answer above.
    void thenAnswer(std::string body, int status = 200, double delaySeconds = 0) {
        std::lock_guard lock(mutex_);
        next_.push_back({std::move(body), status, delaySeconds});
    }
    void clearQueued() {
        std::lock_guard lock(mutex_);
        next_.clear();
    }
    int requests() const { return requests_; }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    struct Reply {
        std::string body = "2026-12-23 12:00:00";
        int status = 200;
        double delaySeconds = 0;
    };
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopping_ = false;
    Reply reply_;
    std::deque<Reply> next_;
};

// A loopback socket bound to a free port, listening or not. Listening but never
// accepting, the system still takes each connection, and then nothing more happens.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || (listening && ::listen(fd_, 8) != 0))
            throw std::runtime_error("no loopback socket");
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackSocket() { close(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An address where nothing listens: connections to it are refused.
inline std::string refusingAddress() {
    LoopbackSocket unused(false);
    return unused.address();
}

}  // namespace fh::testing
