/*
 * Implements UI events and the widgets that fire them. A click, a submit or a changed slider value
 * calls invoke(), which looks each bound operation up in its target's answer table and runs it
 * under the engine's guard, then runs the plain functions. The fields() methods register members
 * under the names the field tables use, and a few values go through a getter and setter instead of
 * the bare member.
 */
#include "engine/ui.h"
#include "engine/field_table.h"

#include <cmath>

#include "engine/engine.h"

namespace eng {

Payload UiEventArgument::payload() const {
    switch (kind) {
        // The number is a double for all numeric kinds; as an Int, 2.9 becomes 2.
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
    // Copied before the first call as well, so a clear() by a listener leaves this round unchanged
    // and a newly added listener is first called in the next.
    std::vector<std::function<void()>> functions = functions_;
    for (const Bound& b : bound) {
        // Null when the component is gone; its binding is skipped but stays in bound_.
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

// With a range of 0 to 10 and whole numbers, 12.6 is clamped to 10 and 3.4 rounds to 3; if value_
// is already 3, no listener is called.
void UiSlider::setValue(float v) {
    v = clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(engine(), Payload(v));
}

void TintedRect::fields(FieldTable& t) {
    t.field<&TintedRect::size>("size").atLeast(0);
    t.field<&TintedRect::color>("color");
}

void UiRect::fields(FieldTable& t) {
    t.field<&UiRect::anchoredPosition>("anchoredPosition");
    t.field<&UiRect::size>("size").atLeast(0);
}

void Canvas::fields(FieldTable& t) { t.field<&Canvas::sortingOrder>("sortingOrder"); }

void UiRow::fields(FieldTable& t) { t.field<&UiRow::spacing>("spacing"); }

void UiText::fields(FieldTable& t) {
    t.field<&UiText::text>("text");
    t.field<&UiText::color>("color");
    t.field<&UiText::fontSize>("fontSize").atLeast(0);
}

void UiImage::fields(FieldTable& t) {
    t.field<&UiImage::sprite>("sprite");
    t.field<&UiImage::color>("color");
    t.field<&UiImage::fillAmount>("fillAmount");
}

void UiButton::fields(FieldTable& t) {
    t.field<&UiButton::interactable>("interactable");
    t.field<&UiButton::onClick>("onClick");
}

void UiSlider::fields(FieldTable& t) {
    t.field<&UiSlider::minValue>("minValue");
    t.field<&UiSlider::maxValue>("maxValue");
    t.field<&UiSlider::wholeNumbers>("wholeNumbers");
    // Written through setValue(), so a write is clamped to the range held at that moment and calls
    // onValueChanged if it changes the value.
    t.property<&UiSlider::setValue, &UiSlider::value>("value");
    t.field<&UiSlider::onValueChanged>("onValueChanged");
}

void UiInputField::fields(FieldTable& t) { t.field<&UiInputField::text>("text"); }

void ProgressBar::fields(FieldTable& t) { t.property<&ProgressBar::setValue, &ProgressBar::value>("value"); }

void UiScrollBar::fields(FieldTable& t) { t.property<&UiScrollBar::setSize, &UiScrollBar::size>("size").atLeast(0); }

}  // namespace eng
