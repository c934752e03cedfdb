#include "world/move_up_and_down_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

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
    // How far along, as the time elapsed over the duration: summing the
    // frames' fractions instead would drift past the last frame.
    double elapsed = 0;
    do {
        elapsed += engine().time().deltaTime;
        const float i = duration > 0 ? static_cast<float>(elapsed / duration) : 1.f;
        transform().setPosition(eng::lerp(from, to, i));
        co_await eng::nextFrame();
    } while (elapsed + eng::kTimeEpsilon < duration);
}

void MoveUpAndDownNew::fields(eng::FieldTable& t) {
    t.field<&MoveUpAndDownNew::amount>("amount");
    t.field<&MoveUpAndDownNew::speed>("speed");
}
