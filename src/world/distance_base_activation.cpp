/*
 * Runs a repeating distance check whose result goes to the virtual `setNear`, where each switch
 * decides what to turn on or off.
 */
#include "world/distance_base_activation.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "world/ai_animation.h"

namespace {
const eng::Name kCheckDistance{"CheckDistance"};
constexpr float kInterval = 1;
}  // namespace

// Ties the name to the method, since the repeating call is scheduled by name.
void DistanceSwitch::answers(eng::AnswerTable& t) { t.on<&DistanceSwitch::CheckDistance>(kCheckDistance); }

void DistanceSwitch::onFirstFrame() {
    // Overwrites whatever content set for the two handles.
    Player = engine().findWithTag(tag::Player);
    Thisobj = &object();
    callRepeating(kCheckDistance, kInterval, kInterval);
}

void DistanceSwitch::CheckDistance() {
    eng::SceneObject* player = Player.get();
    eng::SceneObject* self = Thisobj.get();
    // With either object gone, the last state stays.
    if (!player || !self) return;
    dis = eng::distance(self->transform().position(), player->transform().position());
    // With `MinDistance` 20, 19.9 is near and 20 is not.
    setNear(dis < static_cast<float>(MinDistance));
}

void DistanceBaseActivation::setNear(bool near) { object().setActive(near); }

void DistanceBaseActivation1::setNear(bool near) {
    auto* ai = getComponent<AIAnimation>();
    if (!ai) return;
    ai->setEnabled(near);
    if (eng::SceneObject* body = ai->body.get()) body->setActive(near);
}

void DistanceSwitch::fields(eng::FieldTable& t) {
    t.field<&DistanceSwitch::Player>("Player");
    t.field<&DistanceSwitch::Thisobj>("Thisobj");
    t.field<&DistanceSwitch::MinDistance>("MinDistance");
    t.field<&DistanceSwitch::dis>("dis");
}
