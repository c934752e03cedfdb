/*
 * Forwards a component's requests to the engine and its scheduler, both reached through object_,
 * which must therefore be set before they are used. Routines started by name first pass through
 * the class's answer table.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scheduler.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool on) {
    // Writing the current value again stops here, so the engine hears of real changes only.
    if (enabled_ == on) return;
    enabled_ = on;
    engine().componentEnabledChanged(*this);
}

bool Component::isRunning() const { return enabled_ && object_->activeInHierarchy(); }

RoutineRef Component::startRoutine(Routine routine, Name name) {
    return engine().scheduler().start(*this, std::move(routine), name);
}

RoutineRef Component::startRoutine(Name name, const Payload& arg) {
    const AnswerTable::Entry* e = answers_->find(name);
    if (!e || !e->isRoutine) {
        engine().log("Routine " + name.str() + " not found on " + className());
        return {};
    }
    // The thunk names the routine and starts it here; find it as the newest one.
    if (!e->thunk(*this, arg, name)) {
        // The thunk returns false when the payload does not fit the operation's parameter, and
        // then no routine has been started.
        engine().log("Routine " + name.str() + " of " + className() + " cannot take " + arg.kindName());
        return {};
    }
    // The list also holds routines of this component hosted elsewhere, so the host is compared as
    // well as the name; walking from the back picks the newest when several share a name.
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
        if ((*it)->host == this && (*it)->name == name) return RoutineRef(*it);
    return {};
}

void Component::stopRoutine(Name name) { engine().scheduler().stopNamed(*this, name); }

void Component::stopAllRoutines() { engine().scheduler().stopHostedBy(*this, false); }

// The rate of 0 is what sets a single call apart from callRepeating, which uses the same scheduler
// function.
void Component::callLater(Name operation, float delay) { engine().scheduler().callLater(*this, operation, delay, 0.f); }

void Component::callRepeating(Name operation, float delay, float rate) {
    engine().scheduler().callLater(*this, operation, delay, rate);
}

void Component::cancelCall(Name operation) { engine().scheduler().cancelCall(*this, operation); }

void Component::cancelCall() { engine().scheduler().cancelCall(*this, Name()); }

bool Component::hasPendingCall(Name operation) const { return engine().scheduler().hasPendingCall(*this, operation); }

}  // namespace eng
