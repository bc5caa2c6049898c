#pragma once
// Diagnostic lines to standard error; they carry no behaviour.
#include <string>

#include <fmt/format.h>

namespace fh {

void logLine(const std::string& line);
template <class... A>
void logf(fmt::format_string<A...> f, A&&... args) {
    logLine(fmt::format(f, std::forward<A>(args)...));
}

}  // namespace fh
