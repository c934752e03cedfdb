// A combat source that reaches up to the level flow: the build must refuse it,
// since combat sees only the headers of the folders below it.
#include "flow/level_manager.h"
