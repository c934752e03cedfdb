/*
 * Keeps two separate lists: the tagged objects, rebuilt from nothing on each build, and the
 * indicators, edited in place and matched by object address.
 */
#include "flow/off_screen_indicator.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void OffScreenIndicator::BuildTargets() {
    targets_.clear();
    for (eng::SceneObject* o : engine().findAllWithTag(targetTag)) targets_.emplace_back(o);
}

void OffScreenIndicator::AddIndicator(eng::SceneObject& target, int style) {
    for (Indicator& i : indicators_)
        if (i.target == &target) {
            i.style = style;
            return;
        }
    indicators_.push_back({&target, style});
}

void OffScreenIndicator::RemoveIndicator(eng::SceneObject& target) {
    // An indicator whose object is gone reads as null and is dropped here as well.
    std::erase_if(indicators_, [&](const Indicator& i) { return i.target == &target || !i.target; });
}

void OffScreenIndicator::fields(eng::FieldTable& t) { t.field<&OffScreenIndicator::targetTag>("targetTag"); }
