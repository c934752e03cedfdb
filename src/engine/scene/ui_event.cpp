/*
 * Keeps a list of named component operations and plain functions and calls them on invoke(): an
 * operation is looked up in its component's answer table and run under the engine's guard, and a
 * missing one is logged and skipped.
 */
#include "engine/scene/ui_event.h"

#include "engine/scene/engine.h"

namespace eng {

Payload UiEventArgument::payload() const {
    switch (kind) {
        // The number is held as a double whatever the kind, so an Int is cut toward zero: 3.7
        // gives 3.
        case Payload::Kind::Int: return Payload(static_cast<int>(number));
        case Payload::Kind::Float: return Payload(static_cast<float>(number));
        case Payload::Kind::Double: return Payload(number);
        case Payload::Kind::String: return Payload(std::string_view(text));
        default: return {};
    }
}

void UiEvent::add(Handle<Component> target, Name operation, UiEventArgument argument) {
    bound_.push_back({std::move(target), operation, std::move(argument)});
}

void UiEvent::clear() {
    bound_.clear();
    functions_.clear();
}

void UiEvent::invoke(Engine& engine, const Payload& value) const {
    // Copies: a listener may rebind the event.
    std::vector<Bound> bound = bound_;
    std::vector<std::function<void()>> functions = functions_;
    for (const Bound& b : bound) {
        Component* c = b.target.get();
        if (!c) continue;
        const AnswerTable::Entry* e = c->answerTable().find(b.operation);
        if (!e) {
            engine.log("UI listener " + b.operation.str() + " has no operation on " + c->className());
            continue;
        }
        engine.guardedOperation(c, b.operation, [&] {
            e->thunk(*c, b.argument.kind == Payload::Kind::None ? value : b.argument.payload(), b.operation);
        });
    }
    // Functions run after all the bound calls, whichever was added first.
    for (const auto& f : functions) engine.guarded(nullptr, "UI listener", f);
}

}  // namespace eng
