/*
 * Wraps whatever exception is in flight in a FrameFault whose message reads path: operation
 * failed: cause. The component overload builds Type.what and passes on to the object overload,
 * which throws in every case.
 */
#include "platform/fault.h"

#include <exception>

#include "platform/object.h"

namespace fh {

namespace {
std::string describe(const std::string& objectPath, const std::string& operation, const std::string& cause) {
    return objectPath + ": " + operation + " failed: " + cause;
}
}  // namespace

FrameFault::FrameFault(std::string objectPath, std::string operation, std::string cause)
    : std::runtime_error(describe(objectPath, operation, cause)),
      objectPath_(std::move(objectPath)),
      operation_(std::move(operation)),
      cause_(std::move(cause)) {}

void rethrowAsFrameFault(const GameObject* object, const std::string& operation) {
    std::string path = object ? object->path() : "(no object)";
    try {
        // Rethrows the exception in flight to sort it by type; FrameFault is caught before
        // std::exception, its base, so it is not wrapped twice.
        throw;
    } catch (const FrameFault&) {
        throw;
    } catch (const std::exception& e) {
        throw FrameFault(path, operation, e.what());
    } catch (...) {
        throw FrameFault(path, operation, "an exception that is not a std::exception");
    }
}

void rethrowAsFrameFault(const Component& component, const char* what) {
    rethrowAsFrameFault(component.owner(), component.typeName() + "." + what);
}

}  // namespace fh
