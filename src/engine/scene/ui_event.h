// A list of calls a designer binds in content (a button's click, a slider's
// change) or code adds: the scene's field tables read and write it, the UI's
// widgets invoke it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/payload.h"
#include "engine/scene/component.h"

namespace eng {

class Engine;

// The value a designer binds to a call ("SetLevel" with 3); most calls take none.
struct UiEventArgument {
    Payload::Kind kind = Payload::Kind::None;  // None, Int, Float or String
    double number = 0;
    std::string text;
    // Borrows `text`.
    Payload payload() const;
};

// A list of calls: named operations of components (as a level designer
// binds them) and plain functions (as code adds them).
class UiEvent {
public:
    void add(Handle<Component> target, Name operation, UiEventArgument argument = {});
    void add(std::function<void()> f) { functions_.push_back(std::move(f)); }
    void clear();
    // Calls every listener in the order added; a listener whose component is
    // gone is skipped. A call bound without a value of its own gets `value`
    // (a slider passes its new value; an operation taking none ignores it).
    void invoke(Engine& engine, const Payload& value = {}) const;
    std::size_t size() const { return bound_.size() + functions_.size(); }
    // Each call bound to a component, in order, as f(target, operation, argument).
    template <class F>
    void forEachCall(F&& f) const {
        for (const Bound& b : bound_) f(b.target.get(), b.operation, b.argument);
    }

private:
    struct Bound {
        Handle<Component> target;
        Name operation;
        UiEventArgument argument;
    };
    std::vector<Bound> bound_;
    std::vector<std::function<void()>> functions_;
};

}  // namespace eng
