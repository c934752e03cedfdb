// Stands in for the camera animation package: the camera's run sway and its
// rest pose, as clips of the clip player on this object. The motor asks for
// one or the other every frame; asking again for the one already shown
// changes nothing.
#pragma once

#include "engine/core/name.h"
#include "engine/scene/component.h"

class AnimationsCamera : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Clip names on this object's clip player.
    eng::Name runAnimation{"CameraRun"};
    eng::Name idleAnimation{"CameraIdle"};

    void CameraRunAnim();
    void CameraIdleAnim();

private:
    void show(eng::Name clip);
};
