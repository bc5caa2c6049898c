#pragma once
// Resumable tasks: C++20 coroutines that wait game time, a frame, or the end of a frame.
//
//   Task PlantsGrowCtrl::MainPotScale() {
//       MainPot->transform.localScale = {1.1f, 1.1f, 1.1f};
//       co_await waitSeconds(0.1f);
//       MainPot->transform.localScale = {1, 1, 1};
//   }
//   startTask(MainPotScale());
//
// A started task runs at once up to its first wait and resumes in the first task
// phase at which that wait is over.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <version>
#if __cpp_lib_source_location
#include <source_location>
#endif

namespace fh {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

class Task {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;          // for Seconds: how long, counted from the suspend
        std::function<bool()> until;  // for Until: resume once this returns true
        std::exception_ptr fault;     // what the task threw; the scene passes it on
        const char* name = nullptr;   // the coroutine, for the fault's message
#if __cpp_lib_source_location
        explicit promise_type(std::source_location made = std::source_location::current())
            : name(made.function_name()) {}
#endif
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { fault = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// Awaitables.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};
// Resumes in the first task phase at which `done` returns true (an HTTP answer, say).
struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const { return done(); }
    void await_suspend(Task::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(done);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> f) { return {std::move(f)}; }

// Stops a running task; an empty handle or one whose task has ended does nothing.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace fh
