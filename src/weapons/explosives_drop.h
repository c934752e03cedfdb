// The remote-charge gadget, drawn in the inventory's gadget slot (slot 2):
// "Fire1" tosses a charge (at most one per `dropTime`, while `count` lasts),
// "Fire2" plays the detonator (at most every 0.5 s) and sets off every
// charge out, 0.1 s apart, in the order they were tossed. Key Q slashes and
// key G pulls and throws through the throwables controller, with the
// gadget hidden meanwhile (`knifeOrGrenade`). While the player runs the
// gadget reads no input and its cooldowns stand still.
//
// C4AnimationScript drives the gadget's clips (on its own object) and
// sounds (on `soundGO`); an empty clip name turns its operation off.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class SoundEmitter;
}  // namespace eng
class C4AnimationScript;
class ControllerGadget;
class DynamicCrosshairNew;
class PlayerController;
class ScriptExplosives;
class WeaponsPlayer;

class ExplosivesDrop : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ------------------------
    // Charges left; also how many entries `dropped` gets.
    int count = 5;
    // The charge.
    eng::Template explosive;
    // Where a charge starts; its forward axis is the toss direction.
    eng::Handle<eng::SceneObject> spawn;
    // The charges out, in toss order.
    std::vector<eng::Handle<eng::SceneObject>> dropped;
    // Next free entry of `dropped`.
    int dropCount = 0;
    // The toss cooldown is over.
    bool canDrop = true;
    // Toss cooldown left, and its length.
    float dropTimer = 0;
    float dropTime = 0.7f;
    // Cooldown of the detonator clip.
    float pressTimer = 0.5f;
    // Drawn.
    bool activs = false;
    eng::Handle<WeaponsPlayer> pw;
    eng::TextureRef C4Texture;  // not read
    // Hand-model pivot, eased back to rest every frame.
    eng::Handle<eng::SceneObject> kickGO;
    eng::Handle<PlayerController> ccontroller;
    eng::Handle<ScriptExplosives> explosivesScript;
    eng::Handle<DynamicCrosshairNew> crosshair;
    eng::Handle<C4AnimationScript> animationScript;
    eng::Handle<ControllerGadget> GC;
    // Receives the slash.
    eng::Handle<eng::SceneObject> mainCamera;
    // A slash or a grenade action has the gadget hidden.
    bool knifeOrGrenade = false;

    // --- Operations ----------------------------------------------------------------------
    // Draws the gadget (the inventory); ends the switch.
    void ActivateGadget();
    // Puts it away over 0.5 s (the inventory); ends the switch.
    eng::Routine Deactivate();
    // Tosses a charge.
    eng::Routine Drop();
    // Sets off the charges out, 0.1 s apart.
    eng::Routine Expload();
    // The slash: hidden, "KnifeAttack" to the main camera, drawn again.
    eng::Routine FastKnife();
    // 1: hide and pull; 2: throw, and draw again 1 s later.
    eng::Routine EventGrenadeThrow(int status);
    eng::Routine DisableFunctionality(float waitTime);
    eng::Routine EnableFunctionality();
    // Every renderer under the gadget except objects named "MuzzleFlash".
    void RendererBool(bool status);

    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    // The readiness the gadget writes into the inventory and the motor.
    void readiness();
    // Input while drawn and shown; false when the running rule ends the frame.
    bool input(float dt);
    void cooldowns(float dt);
};

class C4AnimationScript : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Name drawAnim, putDown, idleAnim, dropC4, activateC4;
    float drawAnimSpeed = 1;
    float drawReturnSpeed = 2;
    // Carries the emitter the sounds play on.
    eng::Handle<eng::SceneObject> soundGO;
    eng::SoundClipRef dropSound, drawSound, activateSound;

    // Draw sound (0.7) and the draw clip from its start at `drawAnimSpeed`.
    void DrawWeapon();
    // Draw sound (0.7) and the put-down clip at `drawReturnSpeed`.
    void PutDownWeapon();
    // Cross-fade to the put-down clip at twice `drawReturnSpeed`.
    void QuickPutDownWeapon();
    // Toss sound (0.7) and a cross-fade to the toss clip.
    void DropExplosives();
    // Detonator sound (0.4) and a cross-fade to the detonator clip.
    void ActivateExplosives();

    // Back to the idle clip whenever no clip plays.
    void onFrame() override;

private:
    void sound(const eng::SoundClipRef& clip, float volume) const;
};
