/*
 * Resumes routines when their waits fall due and runs delayed calls by operation name. Starting a
 * routine runs it to its first wait, which files its promise in a frame, physics or end-of-frame
 * queue, a timed heap or another routine's waiter list and counts it in pending. The drains take
 * entries out and pass them to wake(), which resumes the routine or, if it was stopped meanwhile,
 * lets its frame go. Stopping therefore never searches the queues: a stopped routine's entry stays
 * until its turn comes.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {

using detail::RoutinePromise;

namespace {
detail::RoutineCoro coro(RoutinePromise* p) { return detail::RoutineCoro::from_promise(*p); }

// Fills the gap with the last element, so removal does not keep the list's order. A missing entry
// is ignored.
void unlist(std::vector<RoutinePromise*>& list, RoutinePromise* p) {
    auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}
}  // namespace

Scheduler::~Scheduler() {
    // The engine stops every routine before it goes; what is left are frames
    // still referenced by queues.
    auto freeOne = [](RoutinePromise* p) {
        if (--p->pending == 0 && p->refs == 0) coro(p).destroy();
    };
    auto freeAll = [&](std::vector<RoutinePromise*>& q) {
        for (RoutinePromise* p : q) freeOne(p);
        q.clear();
    };
    for (const FrameWait& w : frameQueue_) freeOne(w.p);
    frameQueue_.clear();
    freeAll(physicsQueue_);
    freeAll(endOfFrameQueue_);
    for (TimedHeap* h : {&scaledHeap_, &unscaledHeap_})
        while (!h->empty()) {
            RoutinePromise* p = h->top().p;
            h->pop();
            if (--p->pending == 0 && p->refs == 0) coro(p).destroy();
        }
}

RoutineRef Scheduler::start(Component& host, Routine routine, Name name) {
    // From here on the scheduler owns the frame, so each early return has to destroy it or have
    // none to destroy.
    detail::RoutineCoro h = routine.release();
    if (!h) return {};
    RoutinePromise* p = &h.promise();
    if (!host.object().activeInHierarchy() || host.destroyed_) {
        engine_.log("Routine " + (name.empty() ? std::string("(unnamed)") : name.str()) + " not started: object \"" +
                    host.name() + "\" is inactive");
        h.destroy();
        return {};
    }
    p->scheduler = this;
    p->host = &host;
    p->name = name;
    host.routines_.push_back(p);
    // Listing the routine with its owner too lets the owner's destruction stop it even when
    // another component hosts it.
    if (p->owner && p->owner != &host) p->owner->routines_.push_back(p);
    ++active_;
    // Taken before the first step, so a routine that finishes at once keeps its frame until the
    // caller drops the result. RoutineRef releases through p->scheduler, which is why that is set
    // earlier.
    RoutineRef ref(p);
    resume(p);
    return ref;
}

void Scheduler::resume(RoutinePromise* p) {
    // While this flag is set maybeFree() leaves the frame alone, so a routine can stop itself
    // without destroying the frame it is executing in.
    p->running = true;
    coro(p).resume();
    p->running = false;
    // A routine stopped during its own step is already over and has been through finish(); only
    // its frame may still need freeing.
    if (coro(p).done() && !p->over) finish(p);
    else maybeFree(p);
}

void Scheduler::finish(RoutinePromise* p) {
    // Set before the waiters run, so that a reference to this routine already reads as done to
    // them.
    p->over = true;
    --active_;
    unlist(p->host->routines_, p);
    if (p->owner && p->owner != p->host) unlist(p->owner->routines_, p);
    std::vector<RoutinePromise*> waiters;
    waiters.swap(p->waiters);
    for (RoutinePromise* w : waiters) wake(w);
    maybeFree(p);
}

// Waiters are woken just as after a normal end. The frame, with its locals, can outlive the stop:
// a routine stopped during seconds(10) is freed no earlier than when its heap entry comes up.
void Scheduler::stop(RoutinePromise* p) {
    if (p->over) return;
    finish(p);
}

void Scheduler::stopHostedBy(Component& host, bool alsoOwned) {
    // Copy: stopping edits the list.
    std::vector<RoutinePromise*> list = host.routines_;
    // The list also holds routines this component owns but others host; without alsoOwned those
    // keep running.
    for (RoutinePromise* p : list)
        if (p->host == &host || alsoOwned) stop(p);
}

void Scheduler::stopNamed(Component& host, Name name) {
    std::vector<RoutinePromise*> list = host.routines_;
    for (RoutinePromise* p : list)
        if (p->host == &host && p->name == name) stop(p);
}

// Each condition guards one user of the frame: the routine's own progress, the step now executing,
// a queue or waiter list, and the RoutineRef handles. Whatever ends one of these uses must come
// back here, or the frame is never freed.
void Scheduler::maybeFree(RoutinePromise* p) {
    if (p->over && !p->running && p->pending == 0 && p->refs == 0) coro(p).destroy();
}

void Scheduler::releaseRef(RoutinePromise* p) {
    --p->refs;
    maybeFree(p);
}

void Scheduler::wake(RoutinePromise* p) {
    --p->pending;
    if (p->over) maybeFree(p);
    else resume(p);
}

void Scheduler::waitFrame(RoutinePromise* p) {
    ++p->pending;
    // The frame number lets drainFrameWaits() tell old waits from new: one begun in frame 10 is
    // resumed in frame 11 at the earliest.
    frameQueue_.push_back({p, engine_.time().frameCount});
}

void Scheduler::waitSeconds(RoutinePromise* p, float seconds, bool unscaled) {
    // Without this, a zero wait would be due at once and could be resumed within the same frame.
    if (seconds <= 0.f) return waitFrame(p);
    ++p->pending;
    const Time& t = engine_.time();
    if (unscaled) unscaledHeap_.push({t.unscaledTime + seconds, order_++, p});
    else scaledHeap_.push({t.time + seconds, order_++, p});
}

void Scheduler::waitPhysicsStep(RoutinePromise* p) {
    ++p->pending;
    physicsQueue_.push_back(p);
}

void Scheduler::waitEndOfFrame(RoutinePromise* p) {
    ++p->pending;
    endOfFrameQueue_.push_back(p);
}

// False means there is nothing to wait for and the caller carries on without suspending. A
// finished target has already emptied its waiter list, so an entry added now would never be woken.
bool Scheduler::waitFor(RoutinePromise* waiter, RoutinePromise* target) {
    if (target->over) return false;
    ++waiter->pending;
    target->waiters.push_back(waiter);
    return true;
}

void Scheduler::drainQueue(std::vector<RoutinePromise*>& queue) {
    // Routines that wait again while being resumed go to the next round.
    scratch_.clear();
    scratch_.swap(queue);
    for (RoutinePromise* p : scratch_) wake(p);
    scratch_.clear();
}

void Scheduler::drainFrameWaits() {
    const std::int64_t now = engine_.time().frameCount;
    frameScratch_.clear();
    frameScratch_.swap(frameQueue_);
    for (const FrameWait& w : frameScratch_) {
        if (w.frame < now) wake(w.p);
        else frameQueue_.push_back(w);  // began waiting in this very frame
    }
    frameScratch_.clear();
}

void Scheduler::drainHeap(TimedHeap& heap, double now) {
    // Popped before waking, because the resumed routine may push a new wait that becomes the top.
    while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
        RoutinePromise* p = heap.top().p;
        heap.pop();
        wake(p);
    }
}

// The order is fixed: frame waits, scaled waits, unscaled waits, then delayed calls, so a delayed
// call sees what the routines did this frame.
void Scheduler::resumeDue() {
    drainFrameWaits();
    drainHeap(scaledHeap_, engine_.time().time);
    drainHeap(unscaledHeap_, engine_.time().unscaledTime);
    runDelayedCalls();
}

void Scheduler::resumePhysicsStep() { drainQueue(physicsQueue_); }

void Scheduler::resumeEndOfFrame() { drainQueue(endOfFrameQueue_); }

void Scheduler::reportFault(RoutinePromise* p, const char* what) {
    // The component whose code failed is named in preference to the one that merely hosts the
    // routine.
    const Component* who = p->owner ? p->owner : p->host;
    engine_.reportFault(who, p->name.empty() ? std::string_view("routine") : std::string_view(p->name.str()), what);
}

// A negative delay counts as 0, and a rate of 0 or less means a single call. At time 10, delay 2
// with rate 0.5 falls due at 12, 12.5, 13 and so on.
void Scheduler::callLater(Component& target, Name operation, float delay, float rate) {
    delayedCalls_.push_back({Handle<Component>(target), operation, engine_.time().time + std::max(0.f, delay),
                             std::max(0.f, rate), order_++});
}

// An empty operation name matches every call for the target; hasPendingCall() follows the same
// rule.
void Scheduler::cancelCall(const Component& target, Name operation) {
    std::erase_if(delayedCalls_, [&](const DelayedCall& c) {
        return c.target.get() == &target && (operation.empty() || c.operation == operation);
    });
}

bool Scheduler::hasPendingCall(const Component& target, Name operation) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
        return c.target.get() == &target && (operation.empty() || c.operation == operation);
    });
}

void Scheduler::runDelayedCalls() {
    if (delayedCalls_.empty()) return;
    double now = engine_.time().time;
    // Due calls in due order; a call may add or cancel others.
    for (;;) {
        // Repeated on each turn, since the previous call may have destroyed a target; the
        // dereference below needs a live one.
        std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.target; });
        auto due = std::min_element(delayedCalls_.begin(), delayedCalls_.end(), [](const auto& a, const auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == delayedCalls_.end() || due->due > now + kTimeEpsilon) return;
        // Copied out because the entry may be erased below, and the call itself can change the
        // list.
        Handle<Component> target = due->target;
        Name op = due->operation;
        // Rescheduled before the call, so the operation can cancel its own repetition. The rate is
        // added to the old due time, not to now, which avoids drift and catches up after a long
        // frame: due 12, rate 0.5 and now 13.1 gives three calls, for 12, 12.5 and 13.
        if (due->rate > 0.f) {
            due->due += due->rate;
            due->order = order_++;
        } else {
            delayedCalls_.erase(due);
        }
        Component& c = *target;
        const AnswerTable::Entry* e = c.answerTable().find(op);
        if (!e) {
            engine_.log("Delayed call " + op.str() + " has no operation on " + c.className());
            continue;
        }
        engine_.guardedOperation(&c, op, [&] {
            // The operation gets an empty payload; a false result is logged as a missing value.
            if (!e->thunk(c, Payload{}, op))
                engine_.log("Delayed call " + op.str() + " needs a value: " + c.className());
        });
    }
}

// --- Awaitables -------------------------------------------------------------

void detail::RoutinePromise::unhandled_exception() {
    try {
        // Rethrown to recover the exception's type. Once this function returns, the coroutine goes
        // to its final suspend, so resume() finishes it like any other and its waiters go on.
        throw;
    } catch (const std::exception& e) {
        scheduler->reportFault(this, e.what());
    } catch (...) {
        scheduler->reportFault(this, "unknown exception");
    }
}

// The child takes over the parent's host and runs its first step right here. If it ends without
// waiting, returning false lets the parent continue at once; otherwise the parent joins the
// child's waiters.
bool Routine::await_suspend(detail::RoutineCoro awaiting) {
    RoutinePromise& parent = awaiting.promise();
    RoutineRef child = parent.scheduler->start(*parent.host, std::move(*this), {});
    if (child.done()) return false;
    return child.await_suspend(awaiting);
}

RoutineRef::RoutineRef(RoutinePromise* p) : p_(p) {
    if (p_) ++p_->refs;
}

RoutineRef& RoutineRef::operator=(const RoutineRef& o) {
    // The new reference is counted before the old one is released. On self-assignment with a
    // single handle the count goes 1, 2, 1; the other order would reach 0 and could free the
    // frame.
    if (o.p_) ++o.p_->refs;
    if (p_) p_->scheduler->releaseRef(p_);
    p_ = o.p_;
    return *this;
}

RoutineRef::~RoutineRef() {
    if (p_) p_->scheduler->releaseRef(p_);
}

void RoutineRef::stop() {
    if (p_ && !p_->over) p_->scheduler->stop(p_);
}

bool RoutineRef::await_suspend(detail::RoutineCoro awaiting) {
    return p_->scheduler->waitFor(&awaiting.promise(), p_);
}

void WaitFrame::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitFrame(&h.promise()); }
void WaitSeconds::await_suspend(detail::RoutineCoro h) {
    h.promise().scheduler->waitSeconds(&h.promise(), seconds, unscaled);
}
void WaitPhysicsStep::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitPhysicsStep(&h.promise()); }
void WaitEndOfFrame::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitEndOfFrame(&h.promise()); }

}  // namespace eng
