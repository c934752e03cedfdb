#include "player/parkour_config_new.h"

#include "engine/engine.h"
#include "engine/render.h"

void ParkourConfigNew::onFirstFrame() {
    if (auto* mesh = getComponent<eng::Renderer>()) mesh->setEnabled(false);
}
