#include "flow/off_screen_indicator.h"

#include "engine/engine.h"

void OffScreenIndicator::BuildTargets() {
    targets_.clear();
    for (eng::SceneObject* o : engine().findAllWithTag(targetTag)) targets_.emplace_back(o);
}
