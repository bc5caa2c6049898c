#include "platform/render/raster_pool.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include <thread>

#include "platform/host.h"

namespace fh::render {

unsigned rasterWorkers() {
    // A page has no threads of its own: everything is rasterised on the main one.
    if (!host::threads()) return 0;
    unsigned hw = std::thread::hardware_concurrency();
    return hw > 2 ? hw - 1 : 1;
}

void runParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& fn) {
    if (workers > 0 && count > 1) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < count; i = next++) fn(i);
        };
        // The calling thread is one of the workers: one thread fewer to start.
        std::size_t n = std::min<std::size_t>(workers, count);
        std::vector<std::thread> threads;
        threads.reserve(n - 1);
        for (std::size_t t = 1; t < n; ++t) threads.emplace_back(work);
        work();
        for (auto& t : threads) t.join();
        return;
    }
    for (std::size_t i = 0; i < count; ++i) fn(i);
}

}  // namespace fh::render
