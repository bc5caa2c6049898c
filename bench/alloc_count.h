#pragma once
// Counts the heap allocations a piece of work makes on the calling thread: every
// malloc, calloc and realloc of this program, the C++ heap's and the C libraries'.
#include <cstddef>
#include <utility>

namespace fh::bench {

// False in builds whose sanitizers keep the heap for themselves.
bool allocationsCounted();
void armAllocationCount(bool on);
std::size_t allocationsSoFar();

template <class Work>
std::size_t countAllocations(Work&& work) {
    std::size_t before = allocationsSoFar();
    armAllocationCount(true);
    std::forward<Work>(work)();
    armAllocationCount(false);
    return allocationsSoFar() - before;
}

}  // namespace fh::bench
