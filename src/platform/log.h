#pragma once
// Diagnostic lines to standard error; they carry no behaviour.
#include <string>

#include <fmt/format.h>

namespace fh {

void logLine(const std::string& line);
bool tracing();
template <class... A>
void logf(fmt::format_string<A...> f, A&&... args) {
    logLine(fmt::format(f, std::forward<A>(args)...));
}

// Lines that follow the game's own working (a timer restarting, a counter's state): on
// in debug builds or where the game's log variable is set, else silent, so that
// benchmarks and tests are not flooded.
void traceLine(const std::string& line);
template <class... A>
void tracef(fmt::format_string<A...> f, A&&... args) {
    if (tracing()) traceLine(fmt::format(f, std::forward<A>(args)...));
}
void setTracing(bool on);

}  // namespace fh
