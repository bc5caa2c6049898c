/*
 * Points XCOMPOSEFILE at /dev/null unless it is already set; restore unsets it only if this object
 * set it.
 */
#include "platform/compose_table.h"

#include <cstdlib>

namespace fh {

namespace {
constexpr const char* kVar = "XCOMPOSEFILE";
}

NoComposeTable::NoComposeTable() {
    if (std::getenv(kVar)) return;
    skipped_ = ::setenv(kVar, "/dev/null", 0) == 0;
}

void NoComposeTable::restore() {
    if (!skipped_) return;
    ::unsetenv(kVar);
    skipped_ = false;
}

}  // namespace fh
