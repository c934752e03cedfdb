// A UI text that shows an integer in decimal, written only when the number
// changes, so a counter refreshed every frame costs no formatting.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/ui/ui.h"

class NumberText {
public:
    void show(const eng::Handle<eng::UiText>& text, int value) {
        eng::UiText* t = text.get();
        if (!t) return;
        if (t == last_ && value == shown_ && t->text == digits_) return;
        shown_ = value;
        last_ = t;
        digits_ = std::to_string(value);
        t->text = digits_;
    }

private:
    const eng::UiText* last_ = nullptr;
    int shown_ = 0;
    std::string digits_;
};
