#pragma once
// A fault inside a frame: an exception from a hook, a task or a bound operation, named
// by the object it ran on and what was running, so the app can say what broke.
#include <stdexcept>
#include <string>

namespace fh {

class Component;
class GameObject;

class FrameFault : public std::runtime_error {
public:
    FrameFault(std::string objectPath, std::string operation, std::string cause);
    const std::string& objectPath() const { return objectPath_; }
    const std::string& operation() const { return operation_; }
    const std::string& cause() const { return cause_; }

private:
    std::string objectPath_, operation_, cause_;
};

// Call inside a catch block: rethrows the exception in flight as a FrameFault naming
// the object and the operation. One that is already a FrameFault passes unchanged: the
// innermost hook or operation is the one that broke.
[[noreturn]] void rethrowAsFrameFault(const GameObject* object, const std::string& operation);
// The same for one of a component's hooks or tasks: "Type.hook" on its object.
[[noreturn]] void rethrowAsFrameFault(const Component& component, const char* what);

// Runs one hook or task step of `component`; what it throws leaves as a FrameFault.
template <class Fn>
void runNamed(const Component& component, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        rethrowAsFrameFault(component, what);
    }
}

}  // namespace fh
