/*
 * Turns touches into writes to the engine's input service. Press, tap and release share one held
 * flag, so a button or key is written only when its state changes; the frame step ends a tap. The
 * stick keeps no state and writes its two axes directly.
 */
#include "flow/on_screen_controls.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kTap{"tap"}, kPress{"press"}, kRelease{"release"};
}

void OnScreenControl::fields(eng::FieldTable& t) {
    t.field<&OnScreenControl::button>("button");
    t.field<&OnScreenControl::key>("key");
}

void OnScreenControl::answers(eng::AnswerTable& t) {
    t.on<&OnScreenControl::tap>(kTap);
    t.on<&OnScreenControl::press>(kPress);
    t.on<&OnScreenControl::release>(kRelease);
}

void OnScreenControl::press() {
    if (isRunning()) hold(true);
}

void OnScreenControl::release() {
    // Forgets a pending tap, so that a press made after this is not let go by the next frame step.
    tapFrame_ = -1;
    hold(false);
}

void OnScreenControl::tap() {
    if (!isRunning()) return;
    hold(true);
    // A tap in frame 10 is released by the first onFrame that sees frame 11 or later, whichever of
    // the two ran first in frame 10.
    tapFrame_ = engine().time().frameCount;
}

void OnScreenControl::onFrame() {
    // The frame after the tap came in is the one that saw it held.
    if (tapFrame_ >= 0 && engine().time().frameCount > tapFrame_) release();
}

void OnScreenControl::onDisable() { release(); }

void OnScreenControl::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    eng::Input& input = engine().input();
    if (!button.empty()) input.setButton(button, held);
    if (key != eng::Key::None) input.setKey(key, held);
}

void OnScreenStick::push(eng::Vec2 direction) {
    if (!isRunning()) return;
    engine().input().setAxis(kHorizontal, eng::clamp(direction.x, -1.f, 1.f));
    engine().input().setAxis(kVertical, eng::clamp(direction.y, -1.f, 1.f));
}

void OnScreenStick::letGo() {
    engine().input().setAxis(kHorizontal, 0);
    engine().input().setAxis(kVertical, 0);
}

void OnScreenStick::onDisable() { letGo(); }
