#include "world/target_point_position_new.h"

#include "engine/engine.h"

void TargetPointPositionNew::onFrame() {
    if (eng::SceneObject* t = target.get()) transform().setPosition(t->transform().position() - offsetY);
}
