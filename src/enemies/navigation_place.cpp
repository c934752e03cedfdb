#include "enemies/navigation_place.h"

#include "engine/engine.h"
#include "engine/field_table.h"
#include "engine/navigation.h"

void NavigationPlace::onEnable() { engine().navigation().build(&object()); }

void NavigationPlace::fields(eng::FieldTable&) {}
