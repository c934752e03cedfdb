/*
 * Schedules its object's destruction from the creation hook, so `seconds` must be set before that
 * hook runs.
 */
#include "content/remove_after.h"

#include "engine/engine.h"

namespace content {

void RemoveAfter::onCreate() { engine().destroy(object(), seconds); }

}  // namespace content
