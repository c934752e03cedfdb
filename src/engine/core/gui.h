// The immediate-mode GUI pass: onGui hooks add items to this frame's draw
// list. Nothing is drawn; tests and the program read the list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Gui {
public:
    struct Item {
        enum class Kind { Label, Box, Texture } kind;
        Rect rect;
        std::string text;
        Color color;
    };

    void label(Rect r, std::string text) { items_.push_back({Item::Kind::Label, r, std::move(text), color_}); }
    void box(Rect r, std::string text = {}) { items_.push_back({Item::Kind::Box, r, std::move(text), color_}); }
    void texture(Rect r, std::string name) { items_.push_back({Item::Kind::Texture, r, std::move(name), color_}); }
    // Tint of the items added after it, for this frame.
    void setColor(Color c) { color_ = c; }

    const std::vector<Item>& items() const { return items_; }
    // Engine: the list is emptied at the start of each GUI pass.
    void beginPass() {
        items_.clear();
        color_ = Color::white();
    }

private:
    std::vector<Item> items_;
    Color color_;
};

}  // namespace eng
