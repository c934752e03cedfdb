// A physics source that reaches up to the engine's UI room: the build must
// refuse it, since the physics room sees only the rooms below it.
#include "engine/ui/ui.h"
