/*
 * Builds the navigation mesh from the component's own object each time it is enabled.
 */
#include "enemies/navigation_place.h"

#include "engine/navigation/navigation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void NavigationPlace::onEnable() { engine().part<eng::Navigation>().build(&object()); }

void NavigationPlace::fields(eng::FieldTable&) {}
