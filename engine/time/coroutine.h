/*
 * Lets a coroutine tell a scheduler what it is waiting for. A co_await on one of the wait types
 * overwrites the promise's WaitSpec and suspends; the scheduler reads that spec and calls resume
 * when the wait is over. Coroutine owns the frame and destroys it with itself, so dropping the
 * object ends the sequence wherever it is suspended.
 */
#pragma once
// Timed sequences written as C++20 coroutines:
//   engine::Coroutine Fade() { co_await engine::WaitForSeconds{0.5f}; ... }
// started with Component::StartCoroutine. They belong to their component.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// What the sequence is waiting for; the scheduler arms relative waits with its clock.
struct WaitSpec {
    enum class Kind { None, GameSeconds, RealSeconds, Frame, Until } kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> condition;
    bool armed = false;
    // Absolute time, on the game clock for GameSeconds and on the real clock for RealSeconds.
    double deadline = 0.0;
    long long frame = 0;
};

class Coroutine {
public:
    struct promise_type {
        WaitSpec wait;
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body does not start when the function is called; the first resume starts it.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done and the stored error can
        // still be read; destroy frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            // The fields left out take their defaults, so armed is false and the new wait gets its
            // own deadline.
            wait = {WaitSpec::Kind::GameSeconds, w.seconds, nullptr};
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = {WaitSpec::Kind::RealSeconds, w.seconds, nullptr};
            return {};
        }
        std::suspend_always await_transform(WaitForFrame) {
            wait = {WaitSpec::Kind::Frame, 0.0f, nullptr};
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {WaitSpec::Kind::Until, 0.0f, std::move(w.condition)};
            return {};
        }
        std::suspend_always await_transform(WaitWhile w) {
            auto c = std::move(w.condition);
            wait = {WaitSpec::Kind::Until, 0.0f, [c] { return !c(); }};
            return {};
        }
    };

    Coroutine() = default;
    explicit Coroutine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    // Empties the source, so a frame has one owner and is destroyed once.
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Needs a sequence that is not done; resuming an empty or finished handle is undefined
    // behaviour.
    void resume() { handle_.resume(); }
    promise_type& promise() { return handle_.promise(); }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
