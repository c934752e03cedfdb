/*
 * Gives each component class a small id, answers whether one class derives from another, and
 * passes a component's requests on to the engine. newClassId() fills two tables in step, one of
 * types and one of cached answers; derivesSlow() reads the first and writes the second, where
 * classIsA() finds the answer next time. The component methods need object_ to be set: they reach
 * the engine through it and hand routines and delayed calls to the scheduler with this component
 * as host.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include "engine/scene/engine.h"
#include "engine/scene/scheduler.h"

namespace eng {

// --- Class ids ----------------------------------------------------------------------

namespace detail {
std::vector<std::vector<std::uint8_t>>& classAnswers() {
    static std::vector<std::vector<std::uint8_t>> answers;
    return answers;
}

namespace {
std::vector<const std::type_info*>& classTypes() {
    static std::vector<const std::type_info*> types;
    return types;
}

// Up the public bases the compiler records for the class.
bool derives(const std::type_info& type, const std::type_info& base) {
    if (type == base) return true;
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return derives(*single->__base_type, base);
    // Goes depth first through several bases and stops at the first match. A private base is
    // passed over, so the class does not count as derived from it.
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type))
        for (unsigned i = 0; i < multiple->__base_count; ++i)
            if (multiple->__base_info[i].__is_public_p() && derives(*multiple->__base_info[i].__base_type, base))
                return true;
    return false;
}
}  // namespace

ClassId newClassId(const std::type_info& type) {
    // Both tables grow together, so one id indexes either: the first class gets 0, the next 1.
    classTypes().push_back(&type);
    classAnswers().emplace_back();
    return static_cast<ClassId>(classTypes().size() - 1);
}

bool derivesSlow(ClassId cls, ClassId base) {
    std::vector<std::uint8_t>& answers = classAnswers()[cls];
    // With three slots filled, asking about base 5 grows the row to six; slots 3 and 4 stay 0, not
    // asked yet.
    if (answers.size() <= base) answers.resize(base + 1, 0);
    const bool yes = derives(*classTypes()[cls], *classTypes()[base]);
    answers[base] = yes ? 1 : 2;
    return yes;
}
}  // namespace detail

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the engine is told, because reconcile() reads the flag to choose the hook.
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
        engine().log("Routine " + name.str() + " of " + className() + " cannot take " + arg.kindName());
        return {};
    }
    // Backward, since an older routine of the same name may still be listed. If none is found, the
    // ref is empty.
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
        if ((*it)->host == this && (*it)->name == name) return RoutineRef(*it);
    return {};
}

void Component::stopRoutine(Name name) { engine().scheduler().stopNamed(*this, name); }

void Component::stopAllRoutines() { engine().scheduler().stopHostedBy(*this, false); }

void Component::callLater(Name operation, float delay) { engine().scheduler().callLater(*this, operation, delay, 0.f); }

void Component::callRepeating(Name operation, float delay, float rate) {
    engine().scheduler().callLater(*this, operation, delay, rate);
}

void Component::cancelCall(Name operation) { engine().scheduler().cancelCall(*this, operation); }

void Component::cancelCall() { engine().scheduler().cancelCall(*this, Name()); }

bool Component::hasPendingCall(Name operation) const { return engine().scheduler().hasPendingCall(*this, operation); }

}  // namespace eng
