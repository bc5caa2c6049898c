#pragma once
// A shared library opened the first time the game needs it rather than at start: the
// libraries behind pictures and the network bring dozens more with them, and loading them
// all would delay the first frame.
#include <string>

namespace fh {

class LateLibrary {
public:
    // Opens the library by its file name (a soname such as "libcurl.so.4").
    explicit LateLibrary(const char* file);
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Points `fn` at the library's function `name`; a missing one leaves it null and the
    // library not ok.
    template <class F>
    void bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(symbol(name));
    }
    // Opened, with every function bound so far.
    bool ok() const { return error_.empty(); }
    // Why not, for the log.
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace fh
