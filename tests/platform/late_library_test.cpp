// Libraries opened when first needed: what opening one tells, and that the network's is
// not loaded before the first request.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/http.h"
#include "platform/late_library.h"
#include "support/fake_time_server.h"

namespace fh::testing {
namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(LateLibrary, OpensByFileNameAndTellsWhatIsMissing) {
    struct Case {
        const char* file;
        const char* function;
        bool ok;
        const char* error;  // part of the reason
    };
    const Case cases[] = {
        {"libcurl.so.4", "curl_easy_init", true, ""},
        {"libcurl.so.4", "curl_no_such_function", false, "curl_no_such_function"},
        {"libno-such-library.so.1", "anything", false, "libno-such-library.so.1"},
    };
    for (const Case& c : cases) {
        LateLibrary lib(c.file);
        void (*fn)() = nullptr;
        lib.bind(fn, c.function);
        EXPECT_EQ(lib.ok(), c.ok) << c.file << " " << c.function;
        EXPECT_EQ(fn != nullptr, c.ok) << c.file << " " << c.function;
        EXPECT_NE(lib.error().find(c.error), std::string::npos) << lib.error();
    }
}

TEST(LateLibrary, TheHttpClientOpensLibcurlOnItsFirstRequest) {
    if (mapped("libcurl.so")) GTEST_SKIP() << "an earlier test in this process has opened libcurl";
    FakeTimeServer server;
    server.answer("2026-12-23 12:00:00");
    CurlHttp http;
    http.poll();
    EXPECT_FALSE(mapped("libcurl.so")) << "made and polled with no request";
    auto request = http.get(server.address() + "/Load_Time.php");
    EXPECT_TRUE(mapped("libcurl.so"));
    // Polled as frames would be, for up to ten seconds of a loaded machine.
    for (int i = 0; i < 10000 && !request->done(); ++i) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->answer().ok) << request->answer().error;
}

}  // namespace
}  // namespace fh::testing
