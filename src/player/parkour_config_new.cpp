/*
 * Turns off the renderer on the volume's own object and lists the three values that
 * ParkourControllerNew reads from a volume its ray hits.
 */
#include "player/parkour_config_new.h"

#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void ParkourConfigNew::onFirstFrame() {
    if (auto* mesh = getComponent<eng::Renderer>()) mesh->setEnabled(false);
}

void ParkourConfigNew::fields(eng::FieldTable& t) {
    t.field<&ParkourConfigNew::endPosition>("endPosition");
    t.field<&ParkourConfigNew::climbTime>("climbTime");
    t.field<&ParkourConfigNew::climbOver>("climbOver");
}
