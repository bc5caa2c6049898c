// The browser's client: each GET is the page's own fetch (emscripten_fetch), whose
// answer comes back between frames; poll() hands finished ones to their requests, so
// a request is answered in a frame as on the desktop. Another origin answers only
// where its server allows the page's (Access-Control-Allow-Origin).
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/http.h"

namespace fh {

namespace {

class FetchHttp : public Http {
public:
    explicit FetchHttp(HttpLimits limits) : Http(limits) {}
    ~FetchHttp() override {
        for (auto& t : transfers_) {
            if (t->request) t->request->fail("the client ended before the answer came");
            close(*t);
        }
    }
    void poll() override {
        for (std::size_t i = 0; i < transfers_.size();) {
            Transfer& t = *transfers_[i];
            // Nobody waits for it any more: the page stops asking.
            if (t.request.use_count() == 1 && !t.finished) {
                close(t);
                transfers_.erase(transfers_.begin() + long(i));
                continue;
            }
            if (!t.finished) {
                ++i;
                continue;
            }
            t.request->finish(std::move(t.answer));
            close(t);
            transfers_.erase(transfers_.begin() + long(i));
        }
    }

    std::size_t openRequests() const override { return transfers_.size(); }

private:
    struct Transfer {
        HttpRequest request;
        emscripten_fetch_t* fetch = nullptr;
        std::size_t maxBody = 0;
        bool finished = false;
        HttpAnswer answer;
    };

protected:
    void start(const std::string& url, const HttpLimits& limits, const HttpRequest& into) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = into;
        transfer->maxBody = limits.maxBodyBytes;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        // The page's fetch has one limit for the whole request, connection included.
        attr.timeoutMSecs = static_cast<unsigned>(std::max(1.0, limits.totalSeconds * 1000.0));
        attr.userData = transfer.get();
        attr.onsuccess = &FetchHttp::answered;
        attr.onerror = &FetchHttp::answered;
        transfer->fetch = emscripten_fetch(&attr, url.c_str());
        if (!transfer->fetch) return into->fail("the page cannot fetch " + url);
        transfers_.push_back(std::move(transfer));
    }

private:
    // Called by the page between frames, once for each request.
    static void answered(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (!t || t->finished) return;
        t->finished = true;
        if (fetch->status == 0) {
            t->answer = {false, "", "no answer (the server cannot be reached, took too long, or refuses this page)"};
        } else if (fetch->status < 200 || fetch->status > 299) {
            t->answer = {false, "", "HTTP status " + std::to_string(fetch->status)};
        } else if (fetch->numBytes > t->maxBody) {
            t->answer = {false, "", "the answer is longer than " + std::to_string(t->maxBody) + " bytes"};
        } else {
            t->answer = {true, std::string(fetch->data, std::size_t(fetch->numBytes)), ""};
        }
    }

    static void close(Transfer& t) {
        if (!t.fetch) return;
        t.fetch->userData = nullptr;  // a late answer finds nobody
        emscripten_fetch_close(t.fetch);
        t.fetch = nullptr;
    }

    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<Http> makeHttp(HttpLimits limits) { return std::make_unique<FetchHttp>(limits); }

}  // namespace fh
