#pragma once
// A fuzz target: one function from bytes to nothing that must never crash, hang or
// trip a sanitizer, and aborts on a broken promise of the code it drives. Built two
// ways: with libFuzzer (`make fuzz`) each target is its own program; in the test
// build every target registers under its name and a test replays its seed corpus.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fh::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// The targets linked into this program, by name (the test build's).
bool registerTarget(const char* name, Target target);
Target findTarget(const std::string& name);

// A promise the input broke: a message and abort, which libFuzzer and the tests both
// report with the input that did it.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fh::fuzz

#define FH_FUZZ_CHECK(cond)                                        \
    do {                                                           \
        if (!(cond)) ::fh::fuzz::broken(#cond);                    \
    } while (0)

#ifdef FH_LIBFUZZER
#define FH_FUZZ_ENTRY(NAME, FN)                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        return FN(data, size);                                                          \
    }
#else
#define FH_FUZZ_ENTRY(NAME, FN) [[maybe_unused]] static const bool fhFuzzRegistered_##NAME = ::fh::fuzz::registerTarget(#NAME, FN);
#endif

// FH_FUZZ_TARGET(layout) { ... data, size ... return 0; }
#define FH_FUZZ_TARGET(NAME)                                                 \
    static int fhFuzz_##NAME(const std::uint8_t* data, std::size_t size);   \
    FH_FUZZ_ENTRY(NAME, fhFuzz_##NAME)                                       \
    static int fhFuzz_##NAME(const std::uint8_t* data, std::size_t size)
