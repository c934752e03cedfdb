// The grid the navigation mesh is built on while its object is in the scene:
// a place as wide as a campaign level walks well on coarser cells than the
// wave arena, and builds in a quarter of the time. Set when the object is
// created (before the scene's mesh is built), the engine's previous settings
// come back when it goes, so the next scene builds as before. An object that
// is inactive when the scene starts changes nothing.
#pragma once

#include "engine/navigation/navigation.h"
#include "engine/scene/component.h"

class NavigationGrid : public eng::Component {
public:
    // Cell size of the mesh build, metres.
    float cellSize = 0.5f;

    void onCreate() override;
    void onDestroy() override;
    static void fields(eng::FieldTable& t);

private:
    eng::NavigationSettings previous_;
};
