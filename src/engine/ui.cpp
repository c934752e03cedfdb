#include "engine/ui.h"

#include <cmath>

#include "engine/engine.h"

namespace eng {

void UiEvent::add(Handle<Component> target, Name operation) { bound_.push_back({std::move(target), operation}); }

void UiEvent::clear() {
    bound_.clear();
    functions_.clear();
}

void UiEvent::invoke(Engine& engine) const {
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
        engine.guardedOperation(c, b.operation, [&] { e->thunk(*c, Payload{}, b.operation); });
    }
    for (const auto& f : functions) engine.guarded(nullptr, "UI listener", f);
}

bool UiButton::click() {
    if (!interactable || !isRunning()) return false;
    onClick.invoke(engine());
    return true;
}

bool UiInputField::submit() {
    if (!isRunning()) return false;
    onSubmit.invoke(engine());
    return true;
}

void UiSlider::setValue(float v) {
    v = clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    for (const auto& f : onValueChanged) f(v);
}

}  // namespace eng
