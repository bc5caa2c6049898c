#pragma once
// Work of one frame spread over a few threads: the first frame rasterises many sprites,
// each on its own, and the player waits for all of them.
#include <cstddef>
#include <functional>

namespace fh::render {

// Threads to use next to the calling one: hardware threads less one, at least one;
// none where the build has no threads (a browser build without them).
unsigned rasterWorkers();

// Runs fn(0..count-1), each index once, on up to `workers` threads (the calling thread
// waits); with no workers, in order on the calling thread. fn must not touch shared
// state without a lock.
void runParallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& fn);

}  // namespace fh::render
