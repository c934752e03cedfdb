// A core header that reaches up to the scene: the check must refuse it.
#pragma once

#include "engine/scene/engine.h"
