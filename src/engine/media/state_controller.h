// The animation state controller: named states on layer 0, parameters, and
// transitions between states when their conditions hold.
//
// Nothing is posed: the controller keeps which state plays and how far into
// it, at the controller's speed; the game reads the current state's name and
// tag, sets parameters, or plays a state by name. A state can raise events at
// a normalized time: the event's operation is called on the controller's own
// object, as a named message to that object (an attack clip calls
// "ToHitPlayerCheck" at the blow).
//
// Each frame: time advances by the scaled frame time × speed × the state's
// speed; events whose time was crossed fire; then the first transition out
// of the current state (or out of "any state") whose conditions all hold
// and whose exit time has passed is taken, consuming the triggers it tested.
// A trigger that no transition consumes stays set until one does or it is
// reset.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {

class AnimationStateController : public Component {
public:
    static void fields(FieldTable& t);
    struct StateDef {
        Name name;
        Name tag;
        float length = 1;  // seconds at speed 1
        bool loop = false;
        float speed = 1;
        struct Event {
            float normalizedTime;
            Name operation;
            static void fields(FieldTable& t);
        };
        std::vector<Event> events;
        static void fields(FieldTable& t);
    };
    enum class Test : std::uint8_t { IsTrue, IsFalse, Greater, Less, Trigger };
    friend std::span<const EnumName> enumNames(Test);
    struct Condition {
        Name parameter;
        Test test;
        float threshold = 0;
        static void fields(FieldTable& t);
    };
    struct Transition {
        Name from;  // empty: from any state
        Name to;
        std::vector<Condition> conditions;
        // Normalized time of the source state before the transition may
        // happen; negative: any time. With no conditions, the state leaves at
        // its exit time.
        float exitTime = -1;
        static void fields(FieldTable& t);
    };

    // --- Building (content) ------------------------------------------------
    // The first state added is the entry state.
    StateDef& addState(Name name, float length = 1, bool loop = false, Name tag = {});
    void addTransition(Transition t);
    // The same for lists, as content files give them.
    void setStates(std::vector<StateDef> states);
    void setTransitions(std::vector<Transition> transitions);
    // The same, read back.
    std::vector<StateDef> states() const { return {states_.begin(), states_.end()}; }
    const std::vector<Transition>& transitions() const { return transitions_; }

    // --- Parameters --------------------------------------------------------
    void setBool(Name p, bool v) { params_[p] = v ? 1.f : 0.f; }
    bool getBool(Name p) const { return param(p) != 0.f; }
    void setFloat(Name p, float v) { params_[p] = v; }
    float getFloat(Name p) const { return param(p); }
    void setInteger(Name p, int v) { params_[p] = static_cast<float>(v); }
    int getInteger(Name p) const { return static_cast<int>(param(p)); }
    void setTrigger(Name p) { triggers_[p] = true; }
    void resetTrigger(Name p) { triggers_[p] = false; }
    bool triggerSet(Name p) const;

    // --- Playback ----------------------------------------------------------
    // Jumps to the state from its start (or at `normalizedTime`). An unknown
    // name writes a log line and changes nothing.
    void play(Name state, float normalizedTime = 0);
    float speed = 1;

    Name currentState() const { return current_ ? current_->name : Name(); }
    Name currentTag() const { return current_ ? current_->tag : Name(); }
    bool isInState(Name state) const { return current_ && current_->name == state; }
    bool hasTag(Name tag) const { return current_ && current_->tag == tag; }
    // Time into the current state ÷ its length; grows past 1 unless it loops.
    float normalizedTime() const;

    void onFrame() override;

private:
    float param(Name p) const;
    const StateDef* find(Name name) const;
    void enter(const StateDef* s, float normalizedTime);
    bool conditionsHold(const Transition& t) const;
    void fireEvents(float fromNormalized, float toNormalized);

    std::deque<StateDef> states_;  // stable addresses for current_ and the references addState returns
    std::vector<Transition> transitions_;
    std::unordered_map<Name, float> params_;
    std::unordered_map<Name, bool> triggers_;
    const StateDef* current_ = nullptr;
    double time_ = 0;
};

}  // namespace eng
