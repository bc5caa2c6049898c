#include "platform/log.h"

#include <cstdio>

namespace fh {

void logLine(const std::string& line) {
    // One write per line, so lines of different sources do not interleave.
    std::string out = line;
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

namespace {
#ifdef NDEBUG
bool traceOn = false;
#else
bool traceOn = true;
#endif
}  // namespace

bool tracing() { return traceOn; }
void setTracing(bool on) { traceOn = on; }

void traceLine(const std::string& line) {
    if (traceOn) logLine(line);
}

}  // namespace fh
