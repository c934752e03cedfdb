/*
 * Hands the engine a delayed destroy in onCreate, so `seconds` must be set by then.
 */
#include "combat/remove_after.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void RemoveAfter::onCreate() { engine().destroy(object(), seconds); }

void RemoveAfter::fields(eng::FieldTable& t) { t.field<&RemoveAfter::seconds>("seconds"); }
