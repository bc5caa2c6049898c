// What libcurl costs in memory: this program asks one page of a loopback server through
// the game's HTTP client and then waits to be measured. Built a second time without the
// client (FH_PROBE_WITH_HTTP unset), it is the yardstick: the same program, no libcurl.
//
//   fh_http_probe ADDRESS READY_FILE
#include <chrono>
#include <fstream>
#include <thread>

#ifdef FH_PROBE_WITH_HTTP
#include "platform/http.h"
#endif

int main(int argc, char** argv) {
    if (argc != 3) return 2;
#ifdef FH_PROBE_WITH_HTTP
    auto http = fh::makeHttp();
    auto request = http->get(argv[1]);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->done() && std::chrono::steady_clock::now() < giveUp) {
        http->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!request->done() || !request->answer().ok) return 3;
#endif
    std::ofstream(argv[2]) << "ready\n";
    std::this_thread::sleep_for(std::chrono::seconds(60));  // ended by the benchmark
    return 0;
}
