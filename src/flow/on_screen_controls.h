// The virtual controls of the level's display. They write the input
// service the way a finger on the screen would: a tap holds its button or
// key for one frame, a finger kept on it holds it until let go.
#pragma once

#include <cstdint>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {
class FieldTable;
}

// A button of the virtual controls: holds an input button, or a key, while touched.
class OnScreenControl : public eng::Component {
public:
    eng::Name button;
    eng::Key key = eng::Key::None;

    // A finger comes down on the control and stays; nothing while it is hidden.
    void press();
    // The finger leaves.
    void release();
    // Down for one frame: what a click does.
    void tap();

    void onFrame() override;
    // A hidden control cannot be held.
    void onDisable() override;
    static void fields(eng::FieldTable& t);
    // "tap", for the button's click; "press" and "release", for a pointer
    // that stays down on it.
    static void answers(eng::AnswerTable& t);

private:
    void hold(bool held);

    bool held_ = false;
    // The frame a tap came in, until it has been held for a frame.
    std::int64_t tapFrame_ = -1;
};

// The movement stick: writes the "Horizontal" and "Vertical" axes.
class OnScreenStick : public eng::Component {
public:
    // Each axis held in -1..1; nothing while it is hidden.
    void push(eng::Vec2 direction);
    void letGo();
    void onDisable() override;
};
