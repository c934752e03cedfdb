// Vaults over and onto obstacles marked with a parkour volume, and wall
// jumps off unmarked walls. On the player, after the motor.
//
// Every frame, once the eye is at the standing height, a short ray runs
// straight ahead (1.8 m higher while airborne). On a parkour volume with the
// jump key (Space) held, the vault routine takes over: the motor is switched
// off, the weapon put away, the player turned to face the obstacle and
// glided to the volume's exit point, a sound and a camera effect played, the
// player left crouched for 0.3 s and the weapon drawn again. On any other
// wall, pressing the jump key while moving asks the motor for a wall jump.
//
// An airborne vault needs empty hands; the gadget slot (2) is never put
// away or drawn by a vault.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class Renderer;
class SceneObject;
class SoundEmitter;
}  // namespace eng
class HealthControllerPlayer;
class PlayerController;
class PlayerHands;

class ParkourControllerNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ----------------------
    // The volume ahead is vaulted over.
    bool hitConfig = false;
    // A parkour volume is ahead (the display reads it).
    bool canClimb = false;
    // A vault is under way.
    bool climbing = false;
    // The vault's sound and effect have been played.
    bool once = false;
    // The detection ray's last hit.
    eng::RayHit hit;
    // The volume's exit offset and the rotation facing the obstacle, taken when the vault starts.
    eng::Vec3 endPos;
    eng::Quat endRot;
    // Length of the detection ray, metres.
    float distance = 0;
    // Layers of the parkour volumes.
    eng::LayerMask layerMask = 0;
    eng::Handle<PlayerController> controller;
    // Supplies the climb camera effects.
    eng::Handle<HealthControllerPlayer> codhealth;
    eng::Handle<PlayerHands> playerweapons;  // the inventory
    // Over the obstacle or airborne; onto it; not played.
    eng::SoundClipRef vaultSound, vaultSound2, vaultSound3;
    // The ray's origin above the player: raised 1.8 m while airborne.
    eng::Vec3 adjust;
    // The camera holder, whose local height tells the stance.
    eng::Handle<eng::SceneObject> cameraGO;
    // The first-person legs, their shadow-only copy and the held weapon's mesh, hidden during a vault.
    eng::Handle<eng::Renderer> legs, shadowLegs;
    eng::Handle<eng::Renderer> wep;

    // --- Operations ------------------------------------------------------------
    // The vault, from `sPos` (the player's position at the start) over `time` seconds of glide.
    eng::Routine MoveObject(eng::Vec3 sPos, float time);
    // The one-shot sound "One shot audio" at `position`.
    eng::SoundEmitter* PlaySounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    void onFrame() override;

private:
    // Volume ahead: a vault on a held jump key.
    void volumeAhead(const eng::RayHit& volume);
    // Nothing marked ahead: a wall jump on a pressed jump key.
    void nothingMarkedAhead(eng::Vec3 origin);
    // The slot in use holds a weapon, not the empty hand.
    bool armed() const;
    void showBody(bool shown);
};
