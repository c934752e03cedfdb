// The player health reads the skill selection's second-life flag; the
// selection itself lives with the game flow.
#pragma once

#include "flow/skill_manager.h"
