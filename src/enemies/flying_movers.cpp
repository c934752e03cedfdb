/*
 * Moves objects by writing their transforms directly each frame, one along a closed loop of
 * targets and the other straight on.
 */
#include "enemies/flying_movers.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void EagleMover::onFrame() {
    step = speed * engine().time().deltaTime;
    // An empty list or an index outside it leaves the bird where it is, as does an empty target
    // below.
    if (CurrentTargetNumber < 0 || CurrentTargetNumber >= static_cast<std::int32_t>(Targets.size())) return;
    const eng::SceneObject* goal = Targets[static_cast<std::size_t>(CurrentTargetNumber)].get();
    if (!goal) return;
    eng::Transform& bird = transform();
    const eng::Vec3 to = goal->transform().position();
    bird.lookAt(to);
    bird.setPosition(eng::moveTowards(bird.position(), to, step));
    // Measured after the move, so arrival counts in the same frame. With three targets the index
    // runs 0, 1, 2, 0.
    if (eng::distance(bird.position(), to) < 3)
        CurrentTargetNumber =
            CurrentTargetNumber + 1 < static_cast<std::int32_t>(Targets.size()) ? CurrentTargetNumber + 1 : 0;
}

// Speed follows the frame rate: 24 units a second at 60 frames, 12 at 30.
void fly::onFrame() { transform().translate({0, 0, -0.4f}); }

void EagleMover::fields(eng::FieldTable& t) {
    t.field<&EagleMover::Targets>("Targets");
    t.field<&EagleMover::CurrentTargetNumber>("CurrentTargetNumber");
    t.field<&EagleMover::speed>("speed");
    t.field<&EagleMover::step>("step");
}
