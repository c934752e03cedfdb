// Timed routines: C++20 coroutines that belong to a component.
//
//   Routine Reload() {
//       co_await seconds(reloadTime);   // scaled time; 0 waits one frame
//       ...
//   }
//   startRoutine(Reload(), "Reload");
//
// Starting a routine runs its first step at once, up to its first wait. The
// waits are nextFrame(), seconds(s), realSeconds(s), physicsStep(),
// endOfFrame() and another routine (`co_await Other()` starts it on the same
// host and waits for it; `co_await ref` waits for a started one). The
// component that starts a routine hosts it: destroying the host or
// deactivating its object stops it, and so does destroying the component
// whose member function the routine is. A routine whose object is stopped is
// never resumed again.
//
// Do not write routines as capturing lambdas: the captures die with the
// lambda before the routine resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/name.h"

namespace eng {

class Component;
class Engine;
class Scheduler;

namespace detail {

struct RoutinePromise;
using RoutineCoro = std::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
    RoutinePromise() = default;
    template <class Self, class... Args>
    requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit RoutinePromise(Self& self, Args&&...) : owner(&self) {}
    template <class First, class... Args>
    requires(!std::is_base_of_v<Component, std::remove_cvref_t<First>>) explicit RoutinePromise(First&&, Args&&...) {}

    auto get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    Scheduler* scheduler = nullptr;
    Component* host = nullptr;
    Component* owner = nullptr;  // the component whose member the routine is, if any
    Name name;
    // Queue entries and waiter lists that still point here; the frame is
    // freed only when this is 0, the routine is over and it is not running.
    std::uint32_t pending = 0;
    std::uint32_t refs = 0;  // RoutineRef handles
    bool running = false;
    bool over = false;  // finished or stopped
    std::vector<RoutinePromise*> waiters;
};

}  // namespace detail

// What a routine body returns. Not started until given to startRoutine (or awaited).
class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;
    explicit Routine(detail::RoutineCoro h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine starts it on the awaiting routine's host and waits until it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(detail::RoutineCoro awaiting);
    void await_resume() const noexcept {}

    detail::RoutineCoro release() { return std::exchange(h_, {}); }

private:
    detail::RoutineCoro h_;
};

inline auto detail::RoutinePromise::get_return_object() { return Routine(RoutineCoro::from_promise(*this)); }

// A started routine. Reads as done once it has finished or was stopped.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(detail::RoutinePromise* p);
    RoutineRef(const RoutineRef& o) : RoutineRef(o.p_) {}
    RoutineRef& operator=(const RoutineRef& o);
    ~RoutineRef();

    bool done() const { return !p_ || p_->over; }
    void stop();

    bool await_ready() const noexcept { return done(); }
    bool await_suspend(detail::RoutineCoro awaiting);
    void await_resume() const noexcept {}

private:
    detail::RoutinePromise* p_ = nullptr;
};

// Waits, used as `co_await nextFrame();`.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h);
    void await_resume() const noexcept {}
};

inline WaitFrame nextFrame() { return {}; }
// Scaled seconds; time scale 0 freezes the wait. 0 or less waits one frame.
inline WaitSeconds seconds(float s) { return {s, false}; }
// Unscaled seconds, for waits that must run while the game is paused.
inline WaitSeconds realSeconds(float s) { return {s, true}; }
inline WaitPhysicsStep physicsStep() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }

}  // namespace eng
