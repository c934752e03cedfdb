// The lock-on marker on a jet: it keeps the same size on screen and faces
// the main camera (the object tagged "MainCamera", found on the first
// frame), and shows how far the launcher's lock has come by the jet's name:
// "Jet" shows `hitTexture`, "JetLock" `hitLockTexture`, any other name
// (a free "JetAI") hides the marker's renderer.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Renderer;
class SceneObject;
}  // namespace eng

class KeepSizeNew : public eng::Component {
public:
    // Size per unit of distance from the camera.
    float adjust = 0;
    eng::Handle<eng::SceneObject> cam;
    eng::Handle<eng::Renderer> targetRenderer;  // not read
    // The jet whose name tells the lock state.
    eng::Handle<eng::SceneObject> col;
    // Shown while locking, and when locked.
    eng::Material hitTexture, hitLockTexture;

    void onFirstFrame() override;
    void onFrame() override;
    static void fields(eng::FieldTable& t);

private:
    // The marker's renderer, taken on the first frame.
    eng::Handle<eng::Renderer> shown_;
};
