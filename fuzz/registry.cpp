/*
 * Keeps fuzz targets by name: registering a name again replaces its target, and looking up an
 * unknown name gives null.
 */
#include <map>

#include "fuzz_target.h"

namespace fh::fuzz {

namespace {
std::map<std::string, Target>& targets() {
    // Built on the first call, so registering works during static initialisation too.
    static std::map<std::string, Target> all;
    return all;
}
}  // namespace

bool registerTarget(const char* name, Target target) {
    targets()[name] = target;
    return true;
}

Target findTarget(const std::string& name) {
    auto it = targets().find(name);
    return it == targets().end() ? nullptr : it->second;
}

}  // namespace fh::fuzz
