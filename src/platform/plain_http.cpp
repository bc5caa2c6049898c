#include <arpa/inet.h>  // inet_pton
#include <netdb.h>      // getaddrinfo
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/http.h"

namespace fh {

namespace {

// Bounds how much of an unfinished header is kept in memory while its closing empty line has not
// come.
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
// The same kind of bound for a line between chunks: a size line, the line end after the data, or a
// trailer field.
constexpr std::size_t kMaxChunkLineBytes = 1024;

// The steady clock does not jump when the system time is set, so differences between two readings
// are fit for timeouts.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Drops any fraction of a millisecond; 2.5 seconds gives 2500. Used for the wording of timeout
// messages.
long milliseconds(double seconds) { return static_cast<long>(seconds * 1000.0); }

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which bytes from 0x80 up would be where char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Only `a` is lowered, so `b` must be given in lower case already. The final length check rejects
// an `a` that merely starts with `b`.
bool sameNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || lower(a[i]) != b[i]) return false;
    return i == a.size();
}

std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    // The last position is always found here, since the search above has met at least one
    // character that is not blank.
    return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

bool allDigits(const std::string& s) {
    // Empty text is refused so that callers can pass what passes this check to std::stoi or
    // std::stoull, given a length limit of their own.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A line of the server's as the log may show it: short, with no control characters.
std::string shown(const std::string& line) {
    std::string s;
    for (char c : line.substr(0, 60)) s += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "\"" + s + "\"";
}

// One socket address of either IP family. sockaddr_storage is large enough for both, and `length`
// tells connect how much of it counts.
struct Address {
    sockaddr_storage addr{};
    socklen_t length = 0;
};

// The parts of an http:// address a request needs.
struct Target {
    std::string host;      // without brackets
    std::string hostLine;  // the Host header: host and any port as written
    // Kept as text, since getaddrinfo takes it that way; stays 80 when the address gives no port.
    std::string port = "80";
    std::string path;      // from the first '/', without the fragment
};

// The parts of `url`, or none with why.
std::optional<Target> parseTarget(const std::string& url, std::string& why) {
    // Host and path are copied into the request's lines, where a space or a line break would
    // change how the server splits them.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "the address holds a space or a control character";
            return std::nullopt;
        }
    const std::string rest = url.substr(std::strlen("http://"));
    // The authority ends at the first of these marks, so a query may follow the host directly:
    // "host?x=1" gives the host line "host" and the path "/?x=1".
    const auto authorityEnd = rest.find_first_of("/?#");
    Target t;
    t.hostLine = rest.substr(0, authorityEnd);
    std::string path = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
    // A fragment is for the client alone and is not sent. With no '#' the find gives npos and
    // substr keeps everything.
    path = path.substr(0, path.find('#'));
    if (path.empty() || path[0] != '/') path = "/" + path;
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        static const char hex[] = "0123456789ABCDEF";
        // Bytes outside ASCII are percent-encoded one by one, so a two-byte UTF-8 letter C3 A9
        // becomes "%C3%A9". An existing '%' is left as it is, so an address that is already
        // encoded is not encoded twice.
        if (c < 0x80) t.path += ch;
        else t.path += std::string{'%', hex[c >> 4], hex[c & 15]};
    }

    const std::string& authority = t.hostLine;
    if (authority.find('@') != std::string::npos) {
        why = "a user name in the address is not supported: " + url;
        return std::nullopt;
    }
    std::string portText;
    bool hasPort = false;
    // An IPv6 host stands in brackets because it holds colons itself: "[::1]:8080" gives the host
    // "::1" and the port text "8080".
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        t.host = authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        in6_addr unused{};
        // inet_pton is used only to check the form; the binary result is dropped, as
        // numericAddress makes its own.
        if (close == std::string::npos || ::inet_pton(AF_INET6, t.host.c_str(), &unused) != 1) {
            why = "not an IPv6 address in the brackets of " + url;
            return std::nullopt;
        }
        const std::string after = authority.substr(close + 1);
        hasPort = !after.empty();
        if (hasPort && after[0] != ':') {
            why = "the address " + url + " goes on after its host";
            return std::nullopt;
        }
        if (hasPort) portText = after.substr(1);
    } else {
        const auto colon = authority.find(':');
        t.host = authority.substr(0, colon);
        // Kept apart from portText so that a colon with nothing after it is refused below and does
        // not fall back to port 80.
        hasPort = colon != std::string::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        for (char c : t.host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_') {
                why = "not a host name in " + url;
                return std::nullopt;
            }
    }
    if (t.host.empty()) {
        why = "the address names no host: " + url;
        return std::nullopt;
    }
    if (hasPort) {
        // The order matters: std::stoi throws on text without digits or out of range, so it runs
        // only on one to five digits.
        if (!allDigits(portText) || portText.size() > 5 || std::stoi(portText) < 1 || std::stoi(portText) > 65535) {
            why = "not a port from 1 to 65535 in " + url;
            return std::nullopt;
        }
        t.port = portText;
    }
    return t;
}

// A numeric host's address, with no lookup.
std::optional<Address> numericAddress(const Target& t) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // Both flags forbid name lookups, so this returns at once and may run on the caller's thread.
    // A host that is a name fails here, which sends fetch to the lookup thread.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(t.host.c_str(), t.port.c_str(), &hints, &found) != 0) return std::nullopt;
    Address a;
    std::memcpy(&a.addr, found->ai_addr, found->ai_addrlen);
    a.length = found->ai_addrlen;
    ::freeaddrinfo(found);
    return a;
}

// A host name's lookup, shared by the transfer and the thread that makes it: a dropped
// request leaves the thread to finish alone.
struct Lookup {
    std::mutex mutex;
    bool done = false;
    std::vector<Address> addresses;
    std::string error;

    // std::thread copies its arguments, so the running thread holds its own share of the Lookup
    // and its own strings, and they stay valid when the transfer is gone.
    static void run(const std::shared_ptr<Lookup>& lookup, const std::string& host, const std::string& port) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        // This call can block for long, so it runs before the mutex is taken; poll would otherwise
        // wait on it.
        const int result = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
        std::vector<Address> addresses;
        for (addrinfo* i = result == 0 ? found : nullptr; i; i = i->ai_next) {
            Address a;
            std::memcpy(&a.addr, i->ai_addr, i->ai_addrlen);
            a.length = i->ai_addrlen;
            addresses.push_back(a);
        }
        if (found) ::freeaddrinfo(found);
        std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        if (result != 0) lookup->error = ::gai_strerror(result);
        // Set under the same lock as the results, so a reader that sees `done` also sees the
        // complete addresses or error.
        lookup->done = true;
    }
};

}  // namespace

// All the state of one request between two polls. Destroying it closes its socket, which is how
// poll and the destructor of PlainHttp abandon a connection.
struct PlainHttp::Transfer {
    // Listed in the order a transfer goes through them; checkTime compares with <= and relies on
    // that order.
    enum class Step { Looking, Connecting, Sending, Header, Body };
    // How the end of the body is known: by a byte count, by the chunk of size zero and its
    // trailer, or by the server closing the connection.
    enum class Framing { Length, Chunked, Close };
    // What the next bytes of a chunked body are: a size line, the data, the line end after the
    // data, or the trailer lines after the last chunk.
    enum class Chunk { Size, Data, DataEnd, Trailer };

    HttpRequest request;
    Target target;
    double startedAt = 0;
    Step step = Step::Looking;
    std::shared_ptr<Lookup> lookup;
    std::vector<Address> addresses;
    // Moves past an address as soon as it is tried, so a failed connection goes on with the
    // following one.
    std::size_t nextAddress = 0;
    int lastConnectError = 0;
    int fd = -1;
    std::string out;
    // How much of `out` the socket has taken so far, so that a partial send resumes at the right
    // byte.
    std::size_t sent = 0;
    std::string in;  // received and not yet read
    Framing framing = Framing::Close;
    Chunk chunk = Chunk::Size;
    std::size_t remaining = 0;  // of the body or of the current chunk
    std::string body;
    // Counts header bytes too. Zero at the close of the connection means that no answer came at
    // all.
    std::size_t received = 0;

    ~Transfer() { closeSocket(); }
    void closeSocket() {
        if (fd >= 0) ::close(fd);
        // Resetting to -1 keeps a second call, such as the one from the destructor, from closing a
        // descriptor number that may be in use again.
        fd = -1;
    }
    std::string where() const { return target.host + " port " + target.port; }
};

namespace {

using Transfer = PlainHttp::Transfer;

// What a step of a transfer came to.
enum class Progress { Waiting, Done };

// Returns Done so that callers can report and stop in one statement; Done means the request has
// its result, good or bad.
Progress fail(Transfer& t, const std::string& why) {
    t.request->fail(why);
    return Progress::Done;
}

// Connects to the next address of the host; fails when none is left.
Progress connectNext(Transfer& t) {
    // When called again after a failed attempt, the old socket is still open and has to go first.
    t.closeSocket();
    while (t.nextAddress < t.addresses.size()) {
        const Address& a = t.addresses[t.nextAddress++];
        const int fd = ::socket(a.addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            t.lastConnectError = errno;
            continue;
        }
        // A non-blocking connect normally reports EINPROGRESS, and after EINTR it also goes on in
        // the background. In both cases advance learns the outcome later through SO_ERROR.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0 || errno == EINPROGRESS || errno == EINTR) {
            t.fd = fd;
            t.step = Transfer::Step::Connecting;
            return Progress::Waiting;
        }
        t.lastConnectError = errno;
        ::close(fd);
    }
    return fail(t, "could not connect to " + t.where() + ": " + std::strerror(t.lastConnectError));
}

Progress tooLong(Transfer& t, std::size_t maxBody) {
    return fail(t, "the answer is longer than " + std::to_string(maxBody) + " bytes");
}

// One line of `in` from `from`, without its line end; none while it has not all come.
std::optional<std::string> lineAt(const std::string& in, std::size_t from, std::size_t& next) {
    // When the line is not complete `next` is left unchanged, and the caller tries again once more
    // bytes have come.
    const auto end = in.find('\n', from);
    if (end == std::string::npos) return std::nullopt;
    next = end + 1;
    std::string line = in.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Reads the status line and header once they have all come.
Progress readHeader(Transfer& t, std::size_t maxBody) {
    // Five bytes are enough to tell, so a server of another protocol fails at once and need not
    // send a line end first.
    if (t.in.size() >= 5 && t.in.compare(0, 5, "HTTP/") != 0)
        return fail(t, "the server's answer is not HTTP: " + shown(t.in));
    std::size_t at = 0;
    const auto statusLine = lineAt(t.in, 0, at);
    std::vector<std::string> fields;
    // Starts over from the beginning of `in` at each call, as nothing is erased until the closing
    // empty line is found.
    for (std::size_t next = at;;) {
        const auto line = statusLine ? lineAt(t.in, at, next) : std::nullopt;
        if (!line) {
            if (t.in.size() > kMaxHeaderBytes) return fail(t, "the answer's header is longer than 16 KiB");
            return Progress::Waiting;
        }
        at = next;
        if (line->empty()) break;
        fields.push_back(*line);
    }
    const std::string& s = *statusLine;
    // "HTTP/1.1 200 OK": a version this client speaks and three digits.
    if (s.size() < 12 || (s.compare(0, 9, "HTTP/1.1 ") != 0 && s.compare(0, 9, "HTTP/1.0 ") != 0) ||
        !allDigits(s.substr(9, 3)) || (s.size() > 12 && s[12] != ' '))
        return fail(t, "malformed status line from the server: " + shown(s));
    const int status = std::stoi(s.substr(9, 3));
    t.in.erase(0, at);
    // The interim header has been erased, so the call reads the next one from what is left. 101 is
    // excluded and fails below, since no change of protocol was asked for.
    if (status >= 100 && status < 200 && status != 101) return readHeader(t, maxBody);  // an interim answer
    // Redirects count as failures too; a Location header is not followed.
    if (status < 200 || status > 299) return fail(t, "HTTP status " + std::to_string(status));

    std::optional<std::size_t> length;
    bool chunked = false, encoded = false;
    for (const std::string& f : fields) {
        const auto colon = f.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = f.substr(0, colon), value = trimmed(f.substr(colon + 1));
        if (sameNoCase(name, "content-length")) {
            // Eighteen digits fit in 64 bits, so std::stoull cannot overflow. A repeated field
            // passes if it agrees: 5 and 5 is fine, 5 and 6 is not.
            if (!allDigits(value) || value.size() > 18 || (length && *length != std::stoull(value)))
                return fail(t, "a bad Content-Length from the server: " + shown(value));
            length = std::stoull(value);
        } else if (sameNoCase(name, "transfer-encoding")) {
            encoded = true;
            // Only the last coding decides the framing: "gzip, chunked" gives "chunked". Without a
            // comma rfind gives npos, and npos + 1 wraps to 0, so the whole value is taken.
            chunked = sameNoCase(trimmed(value.substr(value.rfind(',') + 1)), "chunked");
        }
    }
    t.step = Transfer::Step::Body;
    if (status == 204) length = 0;
    // A transfer coding takes precedence over Content-Length. With neither, the framing keeps its
    // initial Close.
    if (encoded) t.framing = chunked ? Transfer::Framing::Chunked : Transfer::Framing::Close;
    else if (length) t.framing = Transfer::Framing::Length;
    if (t.framing == Transfer::Framing::Length) {
        // Refuses an oversized answer from its announced length, before any of the body is taken.
        if (*length > maxBody) return tooLong(t, maxBody);
        t.remaining = *length;
    }
    return Progress::Waiting;
}

// Takes what the body's framing allows from `in`.
Progress readBody(Transfer& t, std::size_t maxBody) {
    // Moves `n` bytes from `in` to `body`; `n` must exceed neither `remaining`, which would wrap
    // around, nor what `in` holds.
    auto take = [&](std::size_t n) {
        t.body.append(t.in, 0, n);
        t.in.erase(0, n);
        t.remaining -= n;
    };
    auto finished = [&] {
        t.request->finish({true, std::move(t.body), ""});
        return Progress::Done;
    };
    switch (t.framing) {
    case Transfer::Framing::Close:
        t.body += t.in;
        t.in.clear();
        // No count tells the end here, so success comes only from closedByServer.
        return t.body.size() > maxBody ? tooLong(t, maxBody) : Progress::Waiting;
    case Transfer::Framing::Length:
        take(std::min(t.remaining, t.in.size()));
        // A length of zero finishes here at once, without another read from the socket.
        return t.remaining == 0 ? finished() : Progress::Waiting;
    case Transfer::Framing::Chunked: break;
    }
    // One read may hold several chunks or break off anywhere; the loop goes on until `in` runs
    // short, and `chunk` remembers where to resume.
    for (;;) {
        std::size_t next = 0;
        if (t.chunk == Transfer::Chunk::Data) {
            take(std::min(t.remaining, t.in.size()));
            if (t.remaining > 0) return Progress::Waiting;
            t.chunk = Transfer::Chunk::DataEnd;
            continue;
        }
        const auto line = lineAt(t.in, 0, next);
        if (!line) {
            if (t.in.size() > kMaxChunkLineBytes) return fail(t, "a bad chunk from the server");
            return Progress::Waiting;
        }
        t.in.erase(0, next);
        if (t.chunk == Transfer::Chunk::DataEnd) {
            // The data must be followed directly by a line end; anything else means that the size
            // and the data disagree.
            if (!line->empty()) return fail(t, "a chunk from the server runs past its size");
            t.chunk = Transfer::Chunk::Size;
        } else if (t.chunk == Transfer::Chunk::Trailer) {
            // Trailer fields are read and dropped; the empty line after them ends the body.
            if (line->empty()) return finished();
        } else {
            // Cuts off a chunk extension: "1a;x=y" leaves "1a", which is 26 bytes. Fifteen hex
            // digits are at most 60 bits, so the conversion below cannot overflow.
            const std::string size = trimmed(line->substr(0, line->find(';')));
            if (size.empty() || size.size() > 15 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return fail(t, "a bad chunk size from the server: " + shown(*line));
            t.remaining = std::stoull(size, nullptr, 16);
            // Written as a subtraction so that it cannot overflow: each chunk is checked before
            // its data is taken, so `body` is at most maxBody here.
            if (t.remaining > maxBody - t.body.size()) return tooLong(t, maxBody);
            t.chunk = t.remaining == 0 ? Transfer::Chunk::Trailer : Transfer::Chunk::Data;
        }
    }
}

Progress read(Transfer& t, std::size_t maxBody) {
    // readHeader also returns Waiting when it has finished the header and moved the step to Body,
    // so body bytes that came in the same read are handled right below.
    if (t.step == Transfer::Step::Header && readHeader(t, maxBody) == Progress::Done) return Progress::Done;
    if (t.step == Transfer::Step::Body) return readBody(t, maxBody);
    return Progress::Waiting;
}

// The server closed the connection: the end of a body that runs to it, else too soon.
Progress closedByServer(Transfer& t) {
    if (t.step == Transfer::Step::Header)
        return fail(t, t.received == 0 ? "the server closed the connection without an answer"
                                       : "the server closed the connection inside its answer's header");
    if (t.framing == Transfer::Framing::Close) {
        t.request->finish({true, std::move(t.body), ""});
        return Progress::Done;
    }
    // Bodies with a length or in chunks finish as soon as their last byte is read, so a close that
    // gets this far cut them short.
    return fail(t, "the server closed the connection before the end of its answer");
}

// Moves a transfer on as far as it goes without waiting.
Progress advance(Transfer& t, const HttpLimits& limits) {
    if (t.step == Transfer::Step::Looking) {
        std::lock_guard lock(t.lookup->mutex);
        if (!t.lookup->done) return Progress::Waiting;
        if (t.lookup->addresses.empty()) return fail(t, "could not find the host " + t.target.host + ": " + t.lookup->error);
        // The thread touches the Lookup no more once `done` is set, so the list can be moved out.
        t.addresses = std::move(t.lookup->addresses);
    }
    // The step is tested again outside the block above so that the mutex is released before
    // connecting.
    if (t.step == Transfer::Step::Looking && connectNext(t) == Progress::Done) return Progress::Done;
    if (t.step == Transfer::Step::Connecting) {
        pollfd p{t.fd, POLLOUT, 0};
        // A timeout of zero only asks. The socket becomes ready when the connection is made and
        // also when it has failed, so the error has to be fetched next.
        if (::poll(&p, 1, 0) <= 0) return Progress::Waiting;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(t.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) {
            t.lastConnectError = error;
            return connectNext(t);
        }
        t.step = Transfer::Step::Sending;
    }
    if (t.step == Transfer::Step::Sending) {
        while (t.sent < t.out.size()) {
            // MSG_NOSIGNAL turns a connection closed by the other side into an EPIPE error;
            // without it SIGPIPE would end the process by default.
            const ssize_t n = ::send(t.fd, t.out.data() + t.sent, t.out.size() - t.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Progress::Waiting;
            if (n < 0) return fail(t, "could not send the request to " + t.where() + ": " + std::strerror(errno));
            t.sent += static_cast<std::size_t>(n);
        }
        t.step = Transfer::Step::Header;
    }
    // Reads until the socket has nothing more for now, the transfer is over or the server has
    // closed.
    for (char buffer[4096];;) {
        const ssize_t n = ::recv(t.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Progress::Waiting;
        if (n < 0) return fail(t, "could not read the answer from " + t.where() + ": " + std::strerror(errno));
        if (n == 0) return closedByServer(t);
        t.received += static_cast<std::size_t>(n);
        t.in.append(buffer, static_cast<std::size_t>(n));
        if (read(t, limits.maxBodyBytes) == Progress::Done) return Progress::Done;
    }
}

// The limits of time, checked after the transfer has taken what already came.
Progress checkTime(Transfer& t, const HttpLimits& limits, double now) {
    const double spent = now - t.startedAt;
    // Counted from fetch, so the lookup and the attempts at all addresses share this one limit.
    if (t.step <= Transfer::Step::Connecting && spent > limits.connectSeconds)
        return fail(t, "connecting to " + t.where() + " timed out after " +
                           std::to_string(milliseconds(limits.connectSeconds)) + " ms");
    if (spent > limits.totalSeconds)
        return fail(t, "the request to " + t.where() + " timed out after " +
                           std::to_string(milliseconds(limits.totalSeconds)) + " ms with " +
                           std::to_string(t.received) + " bytes received");
    return Progress::Waiting;
}

}  // namespace

PlainHttp::PlainHttp(HttpLimits limits) : limits_(limits) {}

PlainHttp::~PlainHttp() {
    // Whoever still waits gets an answer. The sockets close with the transfers, and lookup threads
    // still running keep their Lookup alive by themselves.
    for (auto& t : transfers_) t->request->fail("the game is closing");
}

// Problems found here are reported through `into` before this returns, and the transfer is then
// not queued.
void PlainHttp::fetch(const std::string& url, const HttpRequest& into) {
    if (!isWebAddress(url)) return into->fail("not an http or https address: " + url);
    if (isSecureWebAddress(url)) return into->fail("https is not spoken here: " + url);
    std::string why;
    auto target = parseTarget(url, why);
    if (!target) return into->fail(why);
    auto t = std::make_unique<Transfer>();
    t->request = into;
    t->target = std::move(*target);
    t->startedAt = steadySeconds();
    // HTTP/1.1 means the answer may come in chunks. "Connection: close" asks the server to close
    // after it, as each socket serves one request.
    t->out = "GET " + t->target.path + " HTTP/1.1\r\nHost: " + t->target.hostLine +
             "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    if (auto address = numericAddress(t->target)) {
        t->addresses.push_back(*address);
        // Done here means that the attempt failed at once and the request has been told, so there
        // is nothing to poll.
        if (connectNext(*t) == Progress::Done) return;
    } else {
        t->lookup = std::make_shared<Lookup>();
        try {
            std::thread(Lookup::run, t->lookup, t->target.host, t->target.port).detach();
        } catch (const std::system_error& e) {
            return into->fail(std::string("could not start the lookup of the host: ") + e.what());
        }
    }
    transfers_.push_back(std::move(t));
}

void PlainHttp::poll() {
    const double now = steadySeconds();
    // Goes backwards so that erasing an entry shifts only those already visited.
    for (std::size_t i = transfers_.size(); i-- > 0;) {
        Transfer& t = *transfers_[i];
        // The count is 1 when the transfer holds the last reference. The order of the tests
        // matters: an abandoned transfer is not advanced, and one that advance has ended skips
        // checkTime, which could otherwise fail a request that already has its result.
        const bool over = t.request.use_count() == 1  // nobody waits for it any more
                          || advance(t, limits_) == Progress::Done || checkTime(t, limits_, now) == Progress::Done;
        if (over) transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace fh
