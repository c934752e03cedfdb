/*
 * Carries out what widgets do on input and registers their members in the field tables. Clicks and
 * submits pass only while the widget is running, then invoke its event. The slider, progress bar
 * and scroll bar register their value through a setter, which limits it.
 */
#include "engine/ui/ui.h"
#include "engine/scene/field_table.h"

#include <cmath>

#include "engine/scene/engine.h"

namespace eng {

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
    // Stored before the call, so a listener reads the new value, and one that sets the same value
    // again ends at the test above.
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
    // The setter clamps to the range of that moment: with the default maxValue of 1, writing 5
    // stores 1.
    t.property<&UiSlider::setValue, &UiSlider::value>("value");
    t.field<&UiSlider::onValueChanged>("onValueChanged");
}

void UiInputField::fields(FieldTable& t) { t.field<&UiInputField::text>("text"); }

// The setter uses clamp01, so 1.4 is held as 1.
void ProgressBar::fields(FieldTable& t) { t.property<&ProgressBar::setValue, &ProgressBar::value>("value"); }

void UiScrollBar::fields(FieldTable& t) { t.property<&UiScrollBar::setSize, &UiScrollBar::size>("size").atLeast(0); }

}  // namespace eng
