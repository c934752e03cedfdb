// A place that is hidden when its scene loads (a campaign level, shown when
// it starts) and whose soldiers need a navigation mesh: when it is shown it
// builds the mesh from its own ground and obstacles, one tile the size of
// the place, before its soldiers wake; the scene's other places, far off,
// stay out of it.
#pragma once

#include "engine/scene/component.h"

class NavigationPlace : public eng::Component {
public:
    void onEnable() override;
    static void fields(eng::FieldTable& t);
};
