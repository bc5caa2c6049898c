#pragma once
// Servers on 127.0.0.1 that never let an answer end: they keep sending as long as the
// client reads. Each is bounded, so a client that never stops cannot keep a test
// running: it serves a few connections, one at a time, sends at most a few hundred MiB
// to each, and stops at the end of its lifetime.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>

namespace fh::testing {

enum class Hostile {
    EndlessTrailers,  // a chunked answer whose last chunk is followed by trailer lines forever
    EndlessContinue,  // "100 Continue" answers forever, never the final one
    Garbage,          // bytes that are no HTTP at all, forever
    HugeBody,         // a 100 MB body with no length announced, ended by the close
    SlowDrip,         // a well-formed answer of 1,000 bytes, one byte every 20 ms
};

inline const char* hostileName(Hostile kind) {
    switch (kind) {
    case Hostile::EndlessTrailers: return "endless trailer lines after the last chunk";
    case Hostile::EndlessContinue: return "endless 100 Continue";
    case Hostile::Garbage: return "garbage";
    case Hostile::HugeBody: return "a 100 MB body";
    case Hostile::SlowDrip: return "a slow drip";
    }
    return "?";
}

class HostileServer {
public:
    static constexpr int kMaxConnections = 16;
    static constexpr std::size_t kMaxBytesAConnection = 300u << 20;

    explicit HostileServer(Hostile kind, double lifetimeSeconds = 60) : kind_(kind) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::listen(fd_, 8) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("no loopback socket for the hostile server");
        }
        port_ = ntohs(a.sin_port);
        endAt_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(lifetimeSeconds));
        thread_ = std::thread([this] { serve(); });
    }
    ~HostileServer() {
        stopping_ = true;
        thread_.join();
        ::close(fd_);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Connections taken so far, and the bytes sent on them.
    int connections() const { return connections_; }
    std::size_t bytesSent() const { return sent_; }

private:
    bool over() const { return stopping_ || std::chrono::steady_clock::now() >= endAt_; }

    // Waits for `events` on `fd` a short while; false once the server is over.
    bool ready(int fd, short events) const {
        pollfd p{fd, events, 0};
        while (!over()) {
            const int n = ::poll(&p, 1, 10);
            if (n > 0) return true;
        }
        return false;
    }
    // Sends all of `bytes`; false once the client has gone or the server is over.
    bool sendAll(int c, const std::string& bytes, std::size_t& budget) {
        for (std::size_t at = 0; at < bytes.size();) {
            if (budget == 0 || !ready(c, POLLOUT)) return false;
            const std::size_t n = std::min(bytes.size() - at, budget);
            const ssize_t wrote = ::send(c, bytes.data() + at, n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (wrote <= 0) return false;
            at += static_cast<std::size_t>(wrote);
            budget -= static_cast<std::size_t>(wrote);
            sent_ += static_cast<std::size_t>(wrote);
        }
        return true;
    }
    static std::string repeated(const std::string& piece, std::size_t bytes) {
        std::string s;
        while (s.size() < bytes) s += piece;
        return s;
    }

    void answer(int c) {
        std::size_t budget = kMaxBytesAConnection;
        auto forever = [&](const std::string& piece) {
            const std::string block = repeated(piece, 64 * 1024);
            while (sendAll(c, block, budget)) {
            }
        };
        switch (kind_) {
        case Hostile::EndlessTrailers:
            if (sendAll(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n13\r\n2026-12-23 12:00:00\r\n0\r\n", budget))
                forever("X-Trailer: still more\r\n");
            break;
        case Hostile::EndlessContinue: forever("HTTP/1.1 100 Continue\r\n\r\n"); break;
        case Hostile::Garbage: {
            static const char kGarbage[] = "\x17\x03\x03\x00\x2a garbage \xff\xfe\x00\r\n";
            forever(std::string(kGarbage, sizeof kGarbage - 1));  // with its zero bytes
            break;
        }
        case Hostile::HugeBody: {
            if (!sendAll(c, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", budget)) break;
            const std::string block(1 << 20, '7');
            for (int i = 0; i < 100 && sendAll(c, block, budget); ++i) {
            }
            break;
        }
        case Hostile::SlowDrip:
            if (!sendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", budget)) break;
            for (int i = 0; i < 1000 && sendAll(c, "7", budget); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            break;
        }
    }

    void serve() {
        while (connections_ < kMaxConnections && ready(fd_, POLLIN)) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            // The request first, as a server would read it.
            std::string got;
            char buffer[1024];
            while (got.find("\r\n\r\n") == std::string::npos && got.size() < 64 * 1024 && ready(c, POLLIN)) {
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
            answer(c);
            ::close(c);
        }
    }

    Hostile kind_;
    int fd_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point endAt_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

constexpr Hostile kHostileKinds[] = {Hostile::EndlessTrailers, Hostile::EndlessContinue, Hostile::Garbage,
                                     Hostile::HugeBody, Hostile::SlowDrip};

}  // namespace fh::testing
