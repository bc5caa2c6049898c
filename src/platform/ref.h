#pragma once
// A reference to a scene object or component that reads as none once the scene has
// removed its target (a reloaded scene finds no stale instance).
#include <memory>

namespace fh {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(const std::shared_ptr<U>& p) : ptr_(p) {}
    Ref(T* raw);  // defined in object.h: finds the owning shared pointer

    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(std::nullptr_t) const { return ptr_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_.reset(); }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace fh
