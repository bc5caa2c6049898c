#include "platform/late_library.h"

#include <dlfcn.h>

namespace fh {

LateLibrary::LateLibrary(const char* file) {
    // Kept open for the rest of the run: the game holds on to what the library made.
    handle_ = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error_ = why ? why : std::string("cannot open ") + file;
    }
}

void* LateLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (!found && error_.empty()) error_ = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace fh
