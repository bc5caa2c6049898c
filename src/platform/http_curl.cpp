#include "platform/http.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

#include "platform/late_library.h"

namespace fh {

namespace {

long milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0)); }

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }

// libcurl, opened on the first request: it and the libraries it brings (TLS, name
// lookup, ...) are not needed for the first frame.
struct Curl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

// The library's functions, or none (with why) when it cannot be opened.
const Curl* curl(std::string* why = nullptr) {
    static LateLibrary lib("libcurl.so.4");
    static const Curl* loaded = [] {
        static Curl c{};
        lib.bind(c.global_init, "curl_global_init");
        lib.bind(c.easy_init, "curl_easy_init");
        lib.bind(c.easy_setopt, "curl_easy_setopt");
        lib.bind(c.easy_getinfo, "curl_easy_getinfo");
        lib.bind(c.easy_strerror, "curl_easy_strerror");
        lib.bind(c.easy_cleanup, "curl_easy_cleanup");
        lib.bind(c.multi_init, "curl_multi_init");
        lib.bind(c.multi_add_handle, "curl_multi_add_handle");
        lib.bind(c.multi_perform, "curl_multi_perform");
        lib.bind(c.multi_info_read, "curl_multi_info_read");
        lib.bind(c.multi_remove_handle, "curl_multi_remove_handle");
        lib.bind(c.multi_cleanup, "curl_multi_cleanup");
        if (!lib.ok()) return static_cast<const Curl*>(nullptr);
        c.global_init(CURL_GLOBAL_DEFAULT);
        return static_cast<const Curl*>(&c);
    }();
    if (!loaded && why) *why = lib.error();
    return loaded;
}

}  // namespace


struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    HttpRequest request;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLong = false;
    char errors[CURL_ERROR_SIZE] = {};

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        if (t->body.size() + n > t->maxBody) {
            t->tooLong = true;
            return 0;  // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttp::CurlHttp(HttpLimits limits) : limits_(limits) {}

CurlHttp::~CurlHttp() {
    while (!transfers_.empty()) {
        transfers_.back()->request->fail("the game is closing");
        drop(transfers_.size() - 1);
    }
    if (multi_) curl()->multi_cleanup(asMulti(multi_));
}

void CurlHttp::fetch(const std::string& url, const HttpRequest& into) {
    if (!isWebAddress(url)) return into->fail("not an http or https address: " + url);
    if (!multi_) {
        std::string why;
        const Curl* c = curl(&why);
        if (!c) return into->fail("no HTTP client: " + why);
        multi_ = c->multi_init();
        if (!multi_) return into->fail("no HTTP client");
    }
    const Curl& c = *curl();
    auto t = std::make_unique<Transfer>();
    t->request = into;
    t->maxBody = limits_.maxBodyBytes;
    t->easy = c.easy_init();
    if (!t->easy) return into->fail("no HTTP client");
    CURL* e = t->easy;
    c.easy_setopt(e, CURLOPT_URL, url.c_str());
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(limits_.connectSeconds));
    c.easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(limits_.totalSeconds));
    c.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    c.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The game asks seldom: a connection kept open would only hold a server's worker.
    c.easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // The game's own server on this machine is never reached through a proxy.
    c.easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (c.multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
        c.easy_cleanup(e);
        return into->fail("the request could not start");
    }
    transfers_.push_back(std::move(t));
}

void CurlHttp::poll() {
    if (transfers_.empty()) return;
    for (std::size_t i = transfers_.size(); i-- > 0;)
        if (transfers_[i]->request.use_count() == 1) drop(i);  // nobody waits for it any more
    if (transfers_.empty()) return;
    const Curl& c = *curl();
    int running = 0;
    c.multi_perform(asMulti(multi_), &running);
    int queued = 0;
    while (CURLMsg* m = c.multi_info_read(asMulti(multi_), &queued)) {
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

void CurlHttp::finish(Transfer& t, int result) {
    const Curl& c = *curl();
    const auto code = static_cast<CURLcode>(result);
    if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED)
        return t.request->fail("the answer is longer than " + std::to_string(limits_.maxBodyBytes) + " bytes");
    if (code != CURLE_OK) return t.request->fail(t.errors[0] ? t.errors : c.easy_strerror(code));
    long status = 0;
    c.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return t.request->fail("HTTP status " + std::to_string(status));
    t.request->finish({true, std::move(t.body), ""});
}

void CurlHttp::drop(std::size_t index) {
    const Curl& c = *curl();
    CURL* e = transfers_[index]->easy;
    c.multi_remove_handle(asMulti(multi_), e);
    c.easy_cleanup(e);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::unique_ptr<Http> makeHttp(HttpLimits limits) { return std::make_unique<GameHttp>(limits); }

}  // namespace fh
