// A lower folder reaching up: the layer check must refuse this tree.
#pragma once

#include "engine/scene/component.h"
#include "flow/level_manager.h"
