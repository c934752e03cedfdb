// Resumes timed routines and runs delayed calls (engine-internal).
//
// Routines waiting on seconds sit in a heap ordered by due time, so a frame
// in which none is due costs one comparison however many wait.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "engine/handle.h"
#include "engine/name.h"
#include "engine/routine.h"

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

    void releaseRef(detail::RoutinePromise* p);
    void reportFault(detail::RoutinePromise* p, const char* what);
    std::size_t activeRoutines() const { return active_; }

private:
    struct Timed {
        double due;
        std::uint64_t order;
        detail::RoutinePromise* p;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    using TimedHeap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
    struct DelayedCall {
        Handle<Component> target;
        Name operation;
        double due;
        float rate;  // 0: once
        std::uint64_t order;
    };

    void resume(detail::RoutinePromise* p);
    void finish(detail::RoutinePromise* p);
    void drainQueue(std::vector<detail::RoutinePromise*>& queue);
    void drainHeap(TimedHeap& heap, double now);
    // Takes one pending reference off; resumes unless the routine is over.
    void wake(detail::RoutinePromise* p);
    void maybeFree(detail::RoutinePromise* p);
    void runDelayedCalls();

    Engine& engine_;
    struct FrameWait {
        detail::RoutinePromise* p;
        std::int64_t frame;  // the frame in which it began to wait
    };
    void drainFrameWaits();

    // One-frame waits resume in the first step 6 of a later frame than the one they began in.
    std::vector<FrameWait> frameQueue_, frameScratch_;
    std::vector<detail::RoutinePromise*> physicsQueue_, endOfFrameQueue_, scratch_;
    TimedHeap scaledHeap_, unscaledHeap_;
    std::uint64_t order_ = 0;
    std::vector<DelayedCall> delayedCalls_;
    std::size_t active_ = 0;
};

}  // namespace eng
