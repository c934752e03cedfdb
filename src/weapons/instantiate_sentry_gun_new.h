// The sentry gun's placement preview: the special item the inventory shows
// after key 4. Every frame it tints itself green where a gun can stand
// (ground within `rayDistance` below `sentrySpawnPos` and nothing inside its
// trigger volume) and red elsewhere; "Fire1" there places the gun, draws the
// inventory's slot again and hides the preview.
//
// The preview's trigger needs a rigid body (a kinematic one) to notice
// static walls and props.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class Renderer;
class SceneObject;
}  // namespace eng
class WeaponsPlayer;

class InstantiateSentryGunNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float rayDistance = 0;
    bool canPlant = false;
    eng::Template sentryGun;
    eng::Handle<eng::SceneObject> sentrySpawnPos;
    eng::Handle<WeaponsPlayer> playerWeapons;
    // Something is inside the preview.
    bool trigger = false;

    // Takes the renderers it tints.
    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    std::vector<eng::Handle<eng::Renderer>> renderers_;
};
