// fernhollow-time: the time server of the daily reward. GET /Load_Time.php answers the
// server's local time as "yyyy-MM-dd HH:mm:ss" and nothing else; any other path is 404,
// or with --site DIR a file of that folder (the browser build's site, so the game's
// page and its time come from one origin).
// It keeps no state: at any scale, copies of it (or any stock HTTP server) behind a
// cache serve every player.
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/command_line.h"

namespace {

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A connection that says nothing, or says it a byte at a time, holds its thread no
// longer than these; the page itself is answered in microseconds.
constexpr time_t kWaitForRequestSeconds = 1;  // for the request line of a new or kept connection
constexpr time_t kReadWriteSeconds = 1;       // for each read or write after it
constexpr std::size_t kKeptRequests = 20;     // on one kept connection
// Threads are made as connections come, up to this many at once: a few idle
// connections never hold up another one's request behind them. More than this wait.
constexpr std::size_t kMostThreads = 512;

// The library's task queue, but with a thread for every connection while there are
// fewer than kMostThreads; a finished thread waits for the next connection.
class ConnectionThreads : public httplib::TaskQueue {
public:
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (jobs_.size() > idle_ && threads_.size() < kMostThreads) threads_.emplace_back([this] { work(); });
        else wake_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;  // stopping, with nothing left
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// Sends this process SIGTERM once its standard input ends: the game that started it
// holds the other end of the pipe and the system closes it however the game ends.
void endWithInput() {
    std::thread([] {
        char buffer[256];
        for (;;) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (::poll(&p, 1, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0 || (n < 0 && errno == EINTR)) continue;  // what the game writes is not read
            break;
        }
        ::kill(::getpid(), SIGTERM);
    }).detach();
}

std::string usage(const std::vector<fh::CommandOption>& options) {
    return "usage: fernhollow-time [OPTION]...\n"
           "Fern Hollow's time server " FH_VERSION
           ": GET /Load_Time.php answers the local time as yyyy-MM-dd HH:mm:ss.\n"
           "It prints the address of that page on its first line, then answers until it is stopped\n"
           "(SIGTERM or Ctrl-C, or with --end-with-input the end of its standard input). Environment: TZ, the time zone of the answers.\n\nOptions:\n" +
           fh::describeOptions(options) +
           "\nExit status: 0 stopped; 1 cannot listen; 2 a bad command line.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string bind = "127.0.0.1";
    int port = 8080;
    std::string site;
    bool help = false, version = false, withInput = false;
    const std::vector<fh::CommandOption> options{
        {"--bind", "ADDR", "listen on this address (127.0.0.1, this machine only)",
         [&](const std::string& v) {
             if (v.empty()) return std::string("takes an address");
             bind = v;
             return std::string();
         }},
        {"--port", "N", "listen on this port (8080); 0 takes a free one",
         [&](const std::string& v) {
             long long n = 0;
             if (!fh::parseWholeNumber(v, n) || n < 0 || n > 65535) return std::string("takes a port from 0 to 65535");
             port = int(n);
             return std::string();
         }},
        {"--site", "DIR", "also serve the files of DIR (the browser build's site) at /",
         [&](const std::string& v) {
             if (v.empty()) return std::string("takes a folder");
             site = v;
             return std::string();
         }},
        {"--end-with-input", "", "end once standard input ends: the program that started it holds its other end",
         [&](const std::string&) {
             withInput = true;
             return std::string();
         }},
        {"--help", "", "print this help, then exit",
         [&](const std::string&) {
             help = true;
             return std::string();
         }},
        {"--version", "", "print the version, then exit",
         [&](const std::string&) {
             version = true;
             return std::string();
         }},
    };
    if (const std::string error = fh::parseCommandLine(options, argc, argv); !error.empty()) {
        std::cerr << "fernhollow-time: " << error << "\nTry 'fernhollow-time --help' for the options.\n";
        return 2;
    }
    if (help) {
        std::cout << usage(options);
        return 0;
    }
    if (version) {
        std::cout << "fernhollow-time " FH_VERSION "\n";
        return 0;
    }

    // SIGTERM and Ctrl-C stop the server from a thread of its own, so it ends like any
    // other return from main; the server's threads inherit the blocked signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.new_task_queue = [] { return new ConnectionThreads; };
    server.set_keep_alive_timeout(kWaitForRequestSeconds);
    server.set_keep_alive_max_count(kKeptRequests);
    server.set_read_timeout(kReadWriteSeconds, 0);
    server.set_write_timeout(kReadWriteSeconds, 0);
    // Only SO_REUSEADDR: the library's default SO_REUSEPORT would let a second server
    // share a port in use, unreported, and take half its requests.
    socket_t listening = INVALID_SOCKET;
    server.set_socket_options([&listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = sock;
    });
    server.Get("/Load_Time.php", [](const httplib::Request&, httplib::Response& res) {
        // Any page may ask the time, also one served from another origin.
        res.set_header("Access-Control-Allow-Origin", "*");
        res.set_header("Cache-Control", "no-store");
        res.set_content(localTimeText(), "text/plain; charset=utf-8");
    });
    if (!site.empty()) {
        for (const auto& [ext, type] : {std::pair{"html", "text/html"}, {"js", "text/javascript"},
                                        {"wasm", "application/wasm"}, {"data", "application/octet-stream"},
                                        {"webmanifest", "application/manifest+json"}, {"png", "image/png"}})
            server.set_file_extension_and_mimetype_mapping(ext, type);
        if (!server.set_mount_point("/", site)) {
            std::cerr << "fernhollow-time: cannot serve the folder " << site << "\n";
            return 1;
        }
    }
    const int bound = port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "fernhollow-time: cannot listen on " << bind << " port " << port << "\n";
        return 1;
    }
    // The library listens with a backlog of 5: a burst of connections overflows it and
    // each one dropped waits a second for the system to try again. The system's own
    // limit instead.
    if (listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
    const std::string host = bind.find(':') == std::string::npos ? bind : "[" + bind + "]";
    std::cout << "http://" << host << ":" << bound << "/Load_Time.php" << std::endl;

    if (withInput) endWithInput();

    std::atomic<bool> running{true};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // A signal in the moment before the server runs waits for it to run.
        while (running && !server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.stop();
    });
    const bool stopped = server.listen_after_bind();
    running = false;
    pthread_kill(stopper.native_handle(), SIGTERM);  // a stopper still waiting: the server ended by itself
    stopper.join();
    return stopped ? 0 : 1;
}
