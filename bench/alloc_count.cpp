#include "alloc_count.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FH_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FH_COUNT_HEAP 0
#endif
#endif
#ifndef FH_COUNT_HEAP
#define FH_COUNT_HEAP 1
#endif

namespace {
// Plain thread-locals of the program itself: reading them allocates nothing.
thread_local bool armed = false;
thread_local std::size_t counted = 0;
}  // namespace

namespace fh::bench {
bool allocationsCounted() { return FH_COUNT_HEAP != 0; }
void armAllocationCount(bool on) { armed = on; }
std::size_t allocationsSoFar() { return counted; }
}  // namespace fh::bench

#if FH_COUNT_HEAP
// glibc's own allocator under the program's malloc, which every library calls.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t n) {
    if (armed) ++counted;
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    if (armed) ++counted;
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    if (armed) ++counted;
    return __libc_realloc(p, n);
}
}
#endif
