// Resumes timed routines and runs delayed calls (engine-internal).
//
// Routines waiting on game seconds and delayed calls share one queue ordered
// by due time (then by when they were queued); a frame services it until the
// first entry not yet due, so a frame in which none is due costs one
// comparison however many wait. Routines waiting on unscaled seconds keep a
// queue of their own clock. At most `kMaxDuePerFrame` entries are serviced in
// a frame: a chain of zero-delay calls that would never end the frame logs
// one line and goes on in the next.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/routine.h"

namespace eng {

class Component;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    RoutineRef start(Component& host, Routine routine, Name name);
    void stop(detail::RoutinePromise* p);
    // Stops every routine hosted by `host` (and, when `alsoOwned`, those whose
    // member function belongs to it).
    void stopHostedBy(Component& host, bool alsoOwned);
    void stopNamed(Component& host, Name name);

    // Waits.
    void waitFrame(detail::RoutinePromise* p);
    void waitSeconds(detail::RoutinePromise* p, float seconds, bool unscaled);
    void waitPhysicsStep(detail::RoutinePromise* p);
    void waitEndOfFrame(detail::RoutinePromise* p);
    // `waiter` resumes when `target` is over; false when it already is.
    bool waitFor(detail::RoutinePromise* waiter, detail::RoutinePromise* target);

    // Frame steps.
    void resumeDue();  // step 6: one-frame waits, then timed waits and delayed calls that are due
    void resumePhysicsStep();
    void resumeEndOfFrame();

    // Delayed calls of named operations.
    void callLater(Component& target, Name operation, float delay, float rate);
    void cancelCall(const Component& target, Name operation);  // empty name: all
    bool hasPendingCall(const Component& target, Name operation) const;

    // Routine resumptions and calls serviced in one frame at most.
    static constexpr int kMaxDuePerFrame = 100000;

    void releaseRef(detail::RoutinePromise* p);
    void reportFault(detail::RoutinePromise* p, const char* what);
    std::size_t activeRoutines() const { return active_; }

private:
    // A routine waiting (`p`) or a delayed call (`operation` on `target`).
    struct Timed {
        double due;
        std::uint64_t order;
        detail::RoutinePromise* p = nullptr;
        Handle<Component> target{};
        Name operation{};
        float rate = 0;  // of a repeating call; 0: once
        bool cancelled = false;
        bool isCall() const { return p == nullptr; }
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    // A heap on a vector of its own, so cancelling can mark entries in it.
    struct TimedQueue {
        std::vector<Timed> heap;
        void push(Timed t);
        Timed pop();
    };

    void resume(detail::RoutinePromise* p);
    void finish(detail::RoutinePromise* p);
    void drainQueue(std::vector<detail::RoutinePromise*>& queue);
    // Services entries due by `now`; false once the frame's share is spent.
    bool drainTimed(TimedQueue& queue, double now);
    // Takes one pending reference off; resumes unless the routine is over.
    void wake(detail::RoutinePromise* p);
    void maybeFree(detail::RoutinePromise* p);
    void runCall(const Timed& call);

    Engine& engine_;
    struct FrameWait {
        detail::RoutinePromise* p;
        std::int64_t frame;  // the frame in which it began to wait
    };
    void drainFrameWaits();

    // One-frame waits resume in the first step 6 of a later frame than the one they began in.
    std::vector<FrameWait> frameQueue_, frameScratch_;
    std::vector<detail::RoutinePromise*> physicsQueue_, endOfFrameQueue_, scratch_;
    TimedQueue scaled_, unscaled_;
    std::uint64_t order_ = 0;
    int dueLeft_ = kMaxDuePerFrame;  // of this frame's share
    std::size_t active_ = 0;
};

}  // namespace eng
