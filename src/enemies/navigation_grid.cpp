/*
 * Applies a cell size to the engine's navigation settings for as long as the component lives, and
 * keeps the settings it replaced.
 */
#include "enemies/navigation_grid.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void NavigationGrid::onCreate() {
    eng::Navigation& navigation = engine().part<eng::Navigation>();
    previous_ = navigation.settings();
    eng::NavigationSettings s = previous_;
    // Zero or less leaves the current cell size.
    if (cellSize > 0) s.cellSize = cellSize;
    navigation.setSettings(s);
}

void NavigationGrid::onDestroy() { engine().part<eng::Navigation>().setSettings(previous_); }

void NavigationGrid::fields(eng::FieldTable& t) { t.field<&NavigationGrid::cellSize>("cellSize"); }
