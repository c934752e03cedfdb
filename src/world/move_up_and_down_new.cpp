#include "world/move_up_and_down_new.h"

#include "engine/engine.h"

void MoveUpAndDownNew::onFirstFrame() { startRoutine(upAndDown()); }

eng::Routine MoveUpAndDownNew::upAndDown() {
    const eng::Vec3 bottom = transform().position();
    const eng::Vec3 top = bottom + eng::Vec3(0, amount, 0);
    for (;;) {
        co_await move(bottom, top, speed);
        co_await move(top, bottom, speed);
    }
}

eng::Routine MoveUpAndDownNew::move(eng::Vec3 from, eng::Vec3 to, float duration) {
    float i = 0;
    while (i < 1) {
        // No duration: one step to the end (a paused frame would divide 0 by 0).
        i = duration > 0 ? i + engine().time().deltaTime / duration : 1;
        transform().setPosition(eng::lerp(from, to, i));
        co_await eng::nextFrame();
    }
}
