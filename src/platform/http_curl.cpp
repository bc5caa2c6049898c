// The desktop's client: libcurl's multi interface, driven by the frame's poll on the
// main thread. Host names are looked up on libcurl's own resolver thread; no call here
// waits on the network.
#include <algorithm>
#include <vector>

#include <curl/curl.h>

#include "platform/http.h"

namespace fh {

namespace {

constexpr long kReceiveBufferBytes = 1024;  // libcurl's least
// Header lines of every answer a request gets (interim ones, trailers) together.
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;

long milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

// Once for the run, before the first handle: libcurl's set-up is not thread-safe, and
// the game's first client is made on the main thread.
void initialiseCurl() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

class CurlHttp final : public Http {
public:
    explicit CurlHttp(HttpLimits limits) : Http(limits) {
        initialiseCurl();
        multi_ = curl_multi_init();
    }
    ~CurlHttp() override {
        while (!transfers_.empty()) {
            transfers_.back()->request->fail("the game is closing");
            drop(transfers_.size() - 1);
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    void poll() override;
    std::size_t openRequests() const override { return transfers_.size(); }

protected:
    void start(const std::string& url, const HttpLimits& limits, const HttpRequest& into) override;

private:
    struct Transfer {
        CURL* easy = nullptr;
        CURLU* address = nullptr;  // libcurl's reading of the URL, checked before the start
        HttpRequest request;
        std::string body;
        std::size_t maxBody = 0;
        std::size_t headerBytes = 0;
        bool tooLong = false;
        bool headerTooLong = false;
        char errors[CURL_ERROR_SIZE] = {};

        // libcurl keeps every header line for its header interface, trailers included:
        // a server sending them forever would fill the memory.
        static std::size_t onHeader(char*, std::size_t size, std::size_t count, void* user) {
            auto* t = static_cast<Transfer*>(user);
            const std::size_t n = size * count;
            t->headerBytes += n;
            if (t->headerBytes > kMaxHeaderBytes) {
                t->headerTooLong = true;
                return CURL_WRITEFUNC_ERROR;
            }
            return n;
        }

        // The body as it comes; past the limit the transfer ends at once, however much
        // more the server would send.
        static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
            auto* t = static_cast<Transfer*>(user);
            const std::size_t n = size * count;
            if (n > t->maxBody - t->body.size()) {
                t->tooLong = true;
                return CURL_WRITEFUNC_ERROR;
            }
            t->body.append(data, n);
            return n;
        }
    };
    void finish(Transfer& t, CURLcode result);
    void drop(std::size_t index);

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

void CurlHttp::start(const std::string& url, const HttpLimits& limits, const HttpRequest& into) {
    if (!multi_) return into->fail("no HTTP client");
    auto t = std::make_unique<Transfer>();
    t->request = into;
    t->maxBody = limits.maxBodyBytes;
    // A malformed address is refused before anything is sent, so it fails at once.
    t->address = curl_url();
    if (!t->address) return into->fail("no HTTP client");
    if (const CURLUcode bad = curl_url_set(t->address, CURLUPART_URL, url.c_str(), 0)) {
        curl_url_cleanup(t->address);
        return into->fail("not a usable address (" + std::string(curl_url_strerror(bad)) + "): " + url);
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
        curl_url_cleanup(t->address);
        return into->fail("no HTTP client");
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_CURLU, t->address);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is a failure: the page's address is the setting's, no other.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits.connectSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(limits.totalSeconds));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    // A turn of the multi interface reads what the socket holds: a small receive
    // buffer keeps a server that floods (endless header or trailer lines) from filling
    // a frame. The game's pages are a line of text.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The game asks seldom: a connection kept open would only hold a server's worker.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // The game's own server on this machine is never reached through a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        curl_url_cleanup(t->address);
        return into->fail("the request could not start");
    }
    transfers_.push_back(std::move(t));
}

void CurlHttp::poll() {
    if (transfers_.empty()) return;
    for (std::size_t i = transfers_.size(); i-- > 0;)
        if (transfers_[i]->request.use_count() == 1) drop(i);  // nobody waits for it any more
    if (transfers_.empty()) return;
    // One turn: libcurl reads what has come, a bounded amount, and checks each
    // transfer's time limits whether or not bytes keep arriving.
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &queued)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const std::unique_ptr<Transfer>& t) { return t->easy == m->easy_handle; });
        if (it == transfers_.end()) continue;
        const CURLcode result = m->data.result;
        const auto index = static_cast<std::size_t>(it - transfers_.begin());
        finish(*transfers_[index], result);
        drop(index);
    }
}

void CurlHttp::finish(Transfer& t, CURLcode result) {
    if (t.tooLong || result == CURLE_FILESIZE_EXCEEDED)
        return t.request->fail("the answer is longer than " + std::to_string(t.maxBody) + " bytes");
    if (t.headerTooLong)
        return t.request->fail("the answer's header is longer than " + std::to_string(kMaxHeaderBytes / 1024) + " KiB");
    if (result != CURLE_OK) return t.request->fail(t.errors[0] ? t.errors : curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return t.request->fail("HTTP status " + std::to_string(status));
    t.request->finish({true, std::move(t.body), ""});
}

void CurlHttp::drop(std::size_t index) {
    CURL* e = transfers_[index]->easy;
    curl_multi_remove_handle(multi_, e);
    curl_easy_cleanup(e);
    curl_url_cleanup(transfers_[index]->address);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

std::unique_ptr<Http> makeHttp(HttpLimits limits) { return std::make_unique<CurlHttp>(limits); }

}  // namespace fh
