// A marker that asks for a plain interstitial ("ChaPing") when its scene
// object starts: on its first frame, once.
#pragma once

#include "engine/scene/component.h"

class guanggao : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    void onFirstFrame() override;
};
