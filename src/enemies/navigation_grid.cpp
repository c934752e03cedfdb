#include "enemies/navigation_grid.h"

#include "engine/engine.h"
#include "engine/field_table.h"

void NavigationGrid::onCreate() {
    eng::Navigation& navigation = engine().navigation();
    previous_ = navigation.settings();
    eng::NavigationSettings s = previous_;
    if (cellSize > 0) s.cellSize = cellSize;
    navigation.setSettings(s);
}

void NavigationGrid::onDestroy() { engine().navigation().setSettings(previous_); }

void NavigationGrid::fields(eng::FieldTable& t) { t.field<&NavigationGrid::cellSize>("cellSize"); }
