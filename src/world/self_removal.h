// Objects that remove themselves some time after their first frame.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SoundEmitter;
}

// A crash: plays one clip of `crashsound` other than the first (drawn from
// the second to the last) on its emitter, and removes the object 10 s
// later. With fewer than two clips it plays nothing and is still removed.
class SelfDestroy : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Its own sound emitter, taken on the first frame.
    eng::Handle<eng::SoundEmitter> aSource;
    std::vector<eng::SoundClipRef> crashsound;

    void onFirstFrame() override;
};

// Removes its object `destroyAfter` seconds after its first frame.
class DestryAfterNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float destroyAfter = 10;

    void onFirstFrame() override;
};
