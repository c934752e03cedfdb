// The retained UI as state: canvases, rectangles, texts, images, buttons,
// sliders, input fields and the progress bar.
//
// Nothing is drawn; a widget keeps what the screen would show. A widget is
// shown when its component is enabled and its object is active. Buttons
// call their listeners when clicked (by the autopilot or a test, as a finger
// would), only while shown and interactable.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/gui.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/payload.h"
#include "engine/scene/component.h"
#include "engine/scene/text_field.h"
#include "engine/scene/ui_event.h"

namespace eng {

// A group of widgets switched on and off together. Canvases of a higher
// sorting order are drawn over those of a lower one (and take the taps
// there first); equal ones in the order they were made.
class Canvas : public Component {
public:
    static void fields(FieldTable& t);
    int sortingOrder = 0;
};

// A widget's rectangle in its parent: anchored position and size, in pixels.
class UiRect : public Component {
public:
    static void fields(FieldTable& t);
    Vec2 anchoredPosition;
    Vec2 size{100, 100};
};

// Sets its active children side by side, left to right in child order and
// `spacing` pixels apart, the row centred on its own place: the cards of a
// selection. A child's own position is not used there; its width is its
// rectangle's (100 without one) times its scale.
class UiRow : public Component {
public:
    static void fields(FieldTable& t);
    float spacing = 0;
};

// A rectangle with an image on it whose tint its owner sets, as the
// crosshair bars are: its position is its transform's local position (x, y),
// its scale the transform's local scale; activating its object shows it.
class TintedRect : public Component {
public:
    static void fields(FieldTable& t);
    // Width and height, pixels.
    Vec2 size;
    Color color = Color::white();
};

class UiText : public Component {
public:
    static void fields(FieldTable& t);
    std::string text;
    Color color;
    int fontSize = 14;
};

class UiImage : public Component {
public:
    static void fields(FieldTable& t);
    TextureRef sprite;
    Color color;
    float fillAmount = 1;
};

class UiButton : public Component {
public:
    static void fields(FieldTable& t);
    bool interactable = true;
    UiEvent onClick;
    // A tap: calls the listeners if the button is shown and interactable.
    // Returns whether it did.
    bool click();
};

class UiSlider : public Component {
public:
    static void fields(FieldTable& t);
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers), then calls onValueChanged with
    // the new value when it changed.
    void setValue(float v);
    UiEvent onValueChanged;

private:
    float value_ = 0;
};

// A text field. Typing sets `text`; the keyboard's submit action calls
// submit(), which a field with more to do on submit extends (calling this
// one first).
class UiInputField : public TextField {
public:
    static void fields(FieldTable& t);
    std::string text;
    UiEvent onSubmit;
    void type(std::string typed) override { text = std::move(typed); }
    // Calls the submit listeners if the field is shown. Returns whether it did.
    bool submit() override;
};

// A bar whose value is held in 0..1.
class ProgressBar : public Component {
public:
    static void fields(FieldTable& t);
    float value() const { return value_; }
    void setValue(float v) { value_ = clamp01(v); }

private:
    float value_ = 1;
};

// A scroll bar; gauges use the size of its handle, held in 0..1.
class UiScrollBar : public Component {
public:
    static void fields(FieldTable& t);
    float size() const { return size_; }
    void setSize(float v) { size_ = clamp01(v); }

private:
    float size_ = 1;
};

}  // namespace eng
