#include "flow/off_screen_indicator.h"

#include "engine/engine.h"
#include "engine/field_table.h"

void OffScreenIndicator::BuildTargets() {
    targets_.clear();
    for (eng::SceneObject* o : engine().findAllWithTag(targetTag)) targets_.emplace_back(o);
}

void OffScreenIndicator::fields(eng::FieldTable& t) {
    t.field<&OffScreenIndicator::targetTag>("targetTag");
}
