#pragma once
// The server the game asks the time of. Its setting is an http(s) address, or "local":
// then the time server program beside the game's binary is started on a free loopback
// port the first time the game asks, and ended with the game.
//
// The local program is run as `PROGRAM --bind 127.0.0.1 --port 0 --end-with-input`:
// it ends when its standard input, a pipe the game holds, ends with the game, however
// the game ends. Once it listens it
// writes where it listens as the first line of its standard output: the address of its
// page ("http://127.0.0.1:40321/Load_Time.php") or the bare port it took ("40321").
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/http.h"

namespace fh {

// The "timeServer" entry of the settings file; "local" when it has none.
std::string timeServerSetting(const std::optional<std::string>& settingsJson);
// `page` on the server at `address` ("http://host:8080" + "Load_Time.php"); an address
// that already names the page is kept.
std::string pageAddress(const std::string& address, const std::string& page);
// The port that ends the line a local server writes first, or none.
std::optional<int> portFromLine(const std::string& line);
// The server's address ("http://127.0.0.1:40321") from that line, or none.
std::optional<std::string> localServerAddress(const std::string& line);

class TimeServer {
public:
    static constexpr const char* kLocal = "local";

    struct LocalProgram {
        std::string path;
        std::vector<std::string> args{"--bind", "127.0.0.1", "--port", "0", "--end-with-input"};
        double startSeconds = 5;  // longest wait for its port line
    };

    // `setting` is "local" or an address; `localProgram` is what "local" starts.
    TimeServer(Http& http, const std::string& setting, LocalProgram localProgram);

    // A GET of `page` on the server. While the local server is starting the request
    // waits for its port. The local server starts at the first poll of a later frame
    // than the first request's: starting a program costs the frame it happens in, and
    // the game's first frame does not wait for it.
    HttpRequest get(const std::string& page);
    // Starts the local server when one is due and reads its port line; never waits.
    void poll();

    bool local() const { return local_; }
    const std::string& address() const { return address_; }  // "" until the local port is known
    int localPid() const { return child_.pid(); }

private:
    enum class LocalState { Stopped, Wanted, Starting, Ready };
    void startLocal();
    void failStart(const std::string& why);

    struct Waiting {
        std::string page;
        HttpRequest request;
    };

    Http& http_;
    bool local_ = false;
    std::string address_;
    LocalProgram program_;
    ChildProcess child_;
    LocalState state_ = LocalState::Stopped;
    double startedAt_ = 0;  // steady seconds
    unsigned polls_ = 0, wantedAt_ = 0;
    std::vector<Waiting> waiting_;
};

}  // namespace fh
