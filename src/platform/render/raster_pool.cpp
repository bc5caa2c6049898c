/*
 * Shares out indices among threads through one counter, or runs them in a plain loop when there
 * are no workers or a single item.
 */
#include "platform/render/raster_pool.h"

#include <algorithm>
#include <atomic>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define FH_NO_THREADS 1
#else
#include <thread>
#endif

namespace fh::render {

unsigned rasterWorkers() {
#ifdef FH_NO_THREADS
    return 0;
#else
    unsigned hw = std::thread::hardware_concurrency();
    // 8 hardware threads give 7; 2, 1 or an unknown count (0) give 1.
    return hw > 2 ? hw - 1 : 1;
#endif
}

void runParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& fn) {
#ifndef FH_NO_THREADS
    if (workers > 0 && count > 1) {
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // Each index is claimed by one atomic step, so a slow item holds up only its own
            // thread. The counter runs past `count` as the threads stop.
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
#endif
    for (std::size_t i = 0; i < count; ++i) fn(i);
}

}  // namespace fh::render
