/*
 * Runs a state machine over timed states. Each frame moves the current state's time, sends the
 * events passed on the way, and then takes at most one transition whose exit time and conditions
 * allow it. Time is kept in seconds but compared as a fraction of the state's length, and that
 * fraction grows past 1 instead of wrapping. Parameters and triggers are looked up by name, and a
 * trigger is used up by the transition that tests it.
 */
#include "engine/media/state_controller.h"
#include "engine/scene/field_table.h"

#include <cmath>

#include "engine/scene/engine.h"

namespace eng {

AnimationStateController::StateDef& AnimationStateController::addState(Name name, float length, bool loop, Name tag) {
    StateDef s;
    s.name = name;
    s.tag = tag;
    s.length = length;
    s.loop = loop;
    states_.push_back(std::move(s));
    // The first state added becomes the current one. current_ points into states_, so adding
    // states must not move those already there.
    if (!current_) current_ = &states_.front();
    return states_.back();
}

void AnimationStateController::addTransition(Transition t) { transitions_.push_back(std::move(t)); }

bool AnimationStateController::triggerSet(Name p) const {
    auto it = triggers_.find(p);
    return it != triggers_.end() && it->second;
}

// A parameter never set reads as 0, so IsFalse holds for it and IsTrue does not.
float AnimationStateController::param(Name p) const {
    auto it = params_.find(p);
    return it == params_.end() ? 0.f : it->second;
}

const AnimationStateController::StateDef* AnimationStateController::find(Name name) const {
    for (const StateDef& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimationStateController::play(Name state, float normalizedTime) {
    const StateDef* s = find(state);
    if (!s) {
        engine().log("AnimationStateController on \"" + object().name() + "\" has no state \"" + state.str() + "\"");
        return;
    }
    enter(s, normalizedTime);
}

// Restarting at 0.5 in a state of 2 s sets time_ to 1 s. No events are sent for the part skipped.
void AnimationStateController::enter(const StateDef* s, float normalizedTime) {
    current_ = s;
    time_ = static_cast<double>(normalizedTime) * s->length;
}

float AnimationStateController::normalizedTime() const {
    // Avoids dividing by zero; a state of no length stays at 0 and therefore never sends events.
    if (!current_ || current_->length <= 0.f) return 0.f;
    return static_cast<float>(time_ / current_->length);
}

// All conditions must hold, and an empty list holds. Triggers are only read here; onFrame resets
// them once the transition is really taken, so a failed attempt does not use them up.
bool AnimationStateController::conditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        float v = param(c.parameter);
        switch (c.test) {
            case Test::IsTrue:
                if (v == 0.f) return false;
                break;
            case Test::IsFalse:
                if (v != 0.f) return false;
                break;
            case Test::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case Test::Less:
                if (!(v < c.threshold)) return false;
                break;
            case Test::Trigger:
                if (!triggerSet(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void AnimationStateController::fireEvents(float from, float to) {
    // Looping states raise their events on every pass.
    for (const StateDef::Event& e : current_->events) {
        float at = e.normalizedTime;
        bool crossed = false;
        if (current_->loop) {
            // Tries the event in each pass the frame touches. Going from 0.9 to 1.2 with an event
            // at 0.1, k = 0 fails and k = 1 gives 1.1, which lies inside. The event is sent at
            // most once per frame, even if several passes went by.
            for (float k = std::floor(from); k <= std::floor(to) && !crossed; k += 1.f)
                crossed = from < k + at && k + at <= to;
        } else {
            // The start is excluded and the end included, so an event on a frame boundary is sent
            // once, not twice. An event at 0 is not sent when the state is entered at 0.
            crossed = from < at && at <= to;
        }
        if (crossed) object().send(e.operation);
    }
}

void AnimationStateController::onFrame() {
    if (!current_) return;
    const StateDef* state = current_;
    float before = normalizedTime();
    time_ += static_cast<double>(engine().time().deltaTime) * speed * state->speed;
    float after = normalizedTime();
    // Time that stands still or runs backwards sends no events.
    if (after > before) fireEvents(before, after);
    if (current_ != state) return;  // an event played another state
    // Order matters: the first transition that passes every check wins.
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != state->name) continue;
        // An empty `from` matches any state, but must not keep restarting the state it leads to.
        if (t.from.empty() && t.to == state->name) continue;
        // A negative exit time means none. Otherwise the unwrapped fraction is compared, so in a
        // looping state an exit time of 0.9 stays satisfied from the first pass on.
        if (t.exitTime >= 0.f && after < t.exitTime) continue;
        // With neither a condition nor an exit time there is nothing to set the transition off, so
        // it is never taken.
        if (t.conditions.empty() && t.exitTime < 0.f) continue;
        if (!conditionsHold(t)) continue;
        for (const Condition& c : t.conditions)
            if (c.test == Test::Trigger) triggers_[c.parameter] = false;
        if (const StateDef* next = find(t.to)) enter(next, 0);
        return;
    }
}

void AnimationStateController::StateDef::Event::fields(FieldTable& t) {
    t.field<&Event::normalizedTime>("normalizedTime");
    t.field<&Event::operation>("operation");
}

void AnimationStateController::StateDef::fields(FieldTable& t) {
    t.field<&StateDef::name>("name");
    t.field<&StateDef::tag>("tag");
    t.field<&StateDef::length>("length");
    t.field<&StateDef::loop>("loop");
    t.field<&StateDef::speed>("speed");
    t.field<&StateDef::events>("events");
}

std::span<const EnumName> enumNames(AnimationStateController::Test) {
    // Each number must equal the value of the Test enumerator with that name; keep the two in
    // step.
    static constexpr EnumName names[] = {{"IsTrue", 0}, {"IsFalse", 1}, {"Greater", 2}, {"Less", 3}, {"Trigger", 4}};
    return names;
}

void AnimationStateController::Condition::fields(FieldTable& t) {
    t.field<&Condition::parameter>("parameter");
    t.field<&Condition::test>("test");
    t.field<&Condition::threshold>("threshold");
}

void AnimationStateController::Transition::fields(FieldTable& t) {
    t.field<&Transition::from>("from");
    t.field<&Transition::to>("to");
    t.field<&Transition::conditions>("conditions");
    t.field<&Transition::exitTime>("exitTime");
}

void AnimationStateController::fields(FieldTable& t) {
    t.property<&AnimationStateController::setStates, &AnimationStateController::states>("states");
    t.property<&AnimationStateController::setTransitions, &AnimationStateController::transitions>("transitions");
    t.field<&AnimationStateController::speed>("speed");
}

void AnimationStateController::setStates(std::vector<StateDef> states) {
    // addState registers the state and picks the first current one; the assignment then brings in
    // the rest, such as speed and events, which addState does not take.
    for (StateDef& s : states) addState(s.name, s.length, s.loop, s.tag) = std::move(s);
}

void AnimationStateController::setTransitions(std::vector<Transition> transitions) {
    for (Transition& t : transitions) addTransition(std::move(t));
}

}  // namespace eng
