/*
 * Runs coroutine routines and delayed calls on the engine's frame steps. start() resumes a routine
 * at once, up to its first wait; a wait puts its promise in a queue, and the matching frame step
 * takes it out and resumes it through wake(). Queue and waiter entries count in pending,
 * RoutineRefs in refs, and maybeFree() destroys a frame only when the routine is over, not
 * running, and both counts are zero. Stopping therefore leaves entries queued, to be dropped when
 * their turn comes.
 */
#include "engine/scene/scheduler.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/scene/engine.h"

namespace eng {

using detail::RoutinePromise;

namespace {
detail::RoutineCoro coro(RoutinePromise* p) { return detail::RoutineCoro::from_promise(*p); }

// The last entry fills the gap, so the list's order is not kept.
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
    for (TimedQueue* q : {&scaled_, &unscaled_})
        for (const Timed& t : q->heap)
            if (!t.isCall()) freeOne(t.p);
}

void Scheduler::TimedQueue::push(Timed t) {
    heap.push_back(std::move(t));
    // std::greater makes this a min-heap: front() is the entry due first.
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

Scheduler::Timed Scheduler::TimedQueue::pop() {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
    Timed t = std::move(heap.back());
    heap.pop_back();
    return t;
}

RoutineRef Scheduler::start(Component& host, Routine routine, Name name) {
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
    // Listed with its owner as well, so that stopHostedBy() on the owner finds it; listed once
    // when owner and host are the same, as finish() unlists it once.
    if (p->owner && p->owner != &host) p->owner->routines_.push_back(p);
    ++active_;
    // Held across resume(): a routine that ends in its first run would otherwise be freed before
    // the caller gets its ref.
    RoutineRef ref(p);
    resume(p);
    return ref;
}

// The running flag keeps the frame alive if the routine stops itself: finish() cannot free it
// then, and maybeFree() here does so once control is back.
void Scheduler::resume(RoutinePromise* p) {
    p->running = true;
    coro(p).resume();
    p->running = false;
    if (coro(p).done() && !p->over) finish(p);
    else maybeFree(p);
}

// The over flag is set first, so a waiter that stops or awaits this routine again finds it ended.
// Waiters resume inside this call, not in a later frame step.
void Scheduler::finish(RoutinePromise* p) {
    p->over = true;
    --active_;
    unlist(p->host->routines_, p);
    if (p->owner && p->owner != p->host) unlist(p->owner->routines_, p);
    std::vector<RoutinePromise*> waiters;
    waiters.swap(p->waiters);
    for (RoutinePromise* w : waiters) wake(w);
    maybeFree(p);
}

// The suspended frame stays while a queue still holds it; wake() later sees over and lets it go
// instead of resuming it.
void Scheduler::stop(RoutinePromise* p) {
    if (p->over) return;
    finish(p);
}

void Scheduler::stopHostedBy(Component& host, bool alsoOwned) {
    // Copy: stopping edits the list.
    std::vector<RoutinePromise*> list = host.routines_;
    for (RoutinePromise* p : list)
        if (p->host == &host || alsoOwned) stop(p);
}

void Scheduler::stopNamed(Component& host, Name name) {
    std::vector<RoutinePromise*> list = host.routines_;
    for (RoutinePromise* p : list)
        if (p->host == &host && p->name == name) stop(p);
}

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
    frameQueue_.push_back({p, engine_.time().frameCount});
}

// Zero or less becomes a one-frame wait, so a loop of such waits still lets the frame end.
// Otherwise, at time 10 a wait of 2.5 is due at 12.5.
void Scheduler::waitSeconds(RoutinePromise* p, float seconds, bool unscaled) {
    if (seconds <= 0.f) return waitFrame(p);
    ++p->pending;
    const Time& t = engine_.time();
    if (unscaled) unscaled_.push({.due = t.unscaledTime + seconds, .order = order_++, .p = p});
    else scaled_.push({.due = t.time + seconds, .order = order_++, .p = p});
}

void Scheduler::waitPhysicsStep(RoutinePromise* p) {
    ++p->pending;
    physicsQueue_.push_back(p);
}

void Scheduler::waitEndOfFrame(RoutinePromise* p) {
    ++p->pending;
    endOfFrameQueue_.push_back(p);
}

// False tells the awaiting coroutine to go on without suspending. The waiter's pending count
// covers its place in the target's list, so its frame stays valid there even if it is stopped
// first.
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

// A wait begun in frame 7 is put back if drained in frame 7 and resumes in a drain of frame 8.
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

bool Scheduler::drainTimed(TimedQueue& queue, double now) {
    while (!queue.heap.empty() && queue.heap.front().due <= now + kTimeEpsilon) {
        if (dueLeft_ == 0) {
            engine_.log("More than " + std::to_string(kMaxDuePerFrame) +
                        " routines and delayed calls due in one frame: the rest wait for the next");
            return false;
        }
        --dueLeft_;
        // Taken out before it runs, since what it runs may push to the heap and move its entries.
        Timed t = queue.pop();
        if (!t.isCall()) wake(t.p);
        else if (!t.cancelled && t.target) runCall(t);
    }
    return true;
}

void Scheduler::resumeDue() {
    drainFrameWaits();
    dueLeft_ = kMaxDuePerFrame;
    // Both clocks draw on one share; when the scaled queue spends it, the unscaled one waits for a
    // later frame and no second line is logged.
    if (drainTimed(scaled_, engine_.time().time)) drainTimed(unscaled_, engine_.time().unscaledTime);
}

void Scheduler::resumePhysicsStep() { drainQueue(physicsQueue_); }

void Scheduler::resumeEndOfFrame() { drainQueue(endOfFrameQueue_); }

void Scheduler::reportFault(RoutinePromise* p, const char* what) {
    const Component* who = p->owner ? p->owner : p->host;
    engine_.reportFault(who, p->name.empty() ? std::string_view("routine") : std::string_view(p->name.str()), what);
}

void Scheduler::callLater(Component& target, Name operation, float delay, float rate) {
    Timed call{.due = engine_.time().time + std::max(0.f, delay), .order = order_++};
    call.target = Handle<Component>(target);
    call.operation = operation;
    call.rate = std::max(0.f, rate);
    scaled_.push(std::move(call));
}

namespace {
// A cancelled entry matches nothing, so hasPendingCall() ignores it though it is still queued.
bool callMatches(const Component& target, Name operation, Name entryOperation, const Component* entryTarget,
                 bool cancelled) {
    return !cancelled && entryTarget == &target && (operation.empty() || entryOperation == operation);
}
}  // namespace

// Marking leaves due and order alone, so the heap stays valid.
void Scheduler::cancelCall(const Component& target, Name operation) {
    // Cancelled calls stay queued, marked, until their time comes.
    for (Timed& t : scaled_.heap)
        if (t.isCall() && callMatches(target, operation, t.operation, t.target.get(), t.cancelled)) t.cancelled = true;
}

bool Scheduler::hasPendingCall(const Component& target, Name operation) const {
    return std::any_of(scaled_.heap.begin(), scaled_.heap.end(), [&](const Timed& t) {
        return t.isCall() && callMatches(target, operation, t.operation, t.target.get(), t.cancelled);
    });
}

void Scheduler::runCall(const Timed& call) {
    Component& c = *call.target;
    const Name op = call.operation;
    // Queued before the operation runs, so cancelCall() from inside it reaches the next repeat.
    // The next time counts from due, not from now: due at 2.0 with rate 0.5 and serviced at 3.2,
    // it runs for 2.0, 2.5 and 3.0 in one frame, share permitting.
    if (call.rate > 0.f) {
        Timed again = call;
        again.due += call.rate;
        again.order = order_++;
        scaled_.push(std::move(again));
    }
    const AnswerTable::Entry* e = c.answerTable().find(op);
    if (!e) {
        engine_.log("Delayed call " + op.str() + " has no operation on " + c.className());
        return;
    }
    engine_.guardedOperation(&c, op, [&] {
        if (!e->thunk(c, Payload{}, op)) engine_.log("Delayed call " + op.str() + " needs a value: " + c.className());
    });
}

// --- Awaitables -------------------------------------------------------------

void detail::RoutinePromise::unhandled_exception() {
    // Rethrown to learn its type. Once reported, the coroutine goes on to its final suspend point,
    // where resume() finishes it and wakes its waiters.
    try {
        throw;
    } catch (const std::exception& e) {
        scheduler->reportFault(this, e.what());
    } catch (...) {
        scheduler->reportFault(this, "unknown exception");
    }
}

// The child starts on the parent's host and runs at once; if it ends without waiting, false lets
// the parent go on without suspending.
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
    // Counted up before the release, so assigning a ref to itself cannot drop the count to zero.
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

bool RoutineRef::await_suspend(detail::RoutineCoro awaiting) { return p_->scheduler->waitFor(&awaiting.promise(), p_); }

void WaitFrame::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitFrame(&h.promise()); }
void WaitSeconds::await_suspend(detail::RoutineCoro h) {
    h.promise().scheduler->waitSeconds(&h.promise(), seconds, unscaled);
}
void WaitPhysicsStep::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitPhysicsStep(&h.promise()); }
void WaitEndOfFrame::await_suspend(detail::RoutineCoro h) { h.promise().scheduler->waitEndOfFrame(&h.promise()); }

}  // namespace eng
