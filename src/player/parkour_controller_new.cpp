/*
 * Finds parkour volumes with a forward ray and carries the player over them. Each frame onFrame
 * casts the ray and passes a hit to volumeAhead, which may start the MoveObject routine; with no
 * hit, nothingMarkedAhead tries a wall jump instead. The routine runs over many frames: it
 * switches the motor off, turns the body to the obstacle, glides it to the exit and gives control
 * back. The climbing flag keeps a second vault from starting meanwhile, and once limits the
 * effects to one per glide.
 */
#include "player/parkour_controller_new.h"

#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/health_controller_player.h"
#include "player/parkour_config_new.h"
#include "player/player_controller.h"
#include "player/player_hands.h"

namespace {
// The turn's factor grows by this per second: it reaches 1 after 0.3 s.
constexpr float kTurnRate = 3.3333f;
// Doubles as the sign of being airborne: MoveObject tests adjust.y > 0 to choose the sound.
constexpr eng::Vec3 kAirborneRise{0, 1.8f, 0};
// Slower than this, pressing jump at a wall does nothing.
constexpr float kWallJumpSpeed = 0.1f;
constexpr float kPutAwayWait = 0.4f, kCrouchAfter = 0.3f;
// The share of the glide at which the sound and the camera effect come.
constexpr float kEffectPoint = 0.1f;
constexpr float kOverVolume = 0.8f, kOntoVolume = 1;
}  // namespace

void ParkourControllerNew::onFrame() {
    if (!controller || !cameraGO) return;
    const PlayerController& motor = *controller;
    // Crouched, prone or on the way there: nothing, not even the ray's rise.
    if (cameraGO->transform().localPosition().y != motor.normalHeight) return;

    const eng::Vec3 origin = transform().position() + adjust;
    if (engine().part<eng::Physics>().raycast(origin, transform().forward(), distance, hit, layerMask))
        volumeAhead(hit);
    else nothingMarkedAhead(origin);
    // Set after the casts, so a change between ground and air moves the ray's origin from the next
    // frame on.
    adjust = motor.grounded ? eng::Vec3::zero() : kAirborneRise;
}

void ParkourControllerNew::volumeAhead(const eng::RayHit& volume) {
    const ParkourConfigNew* config = volume.object().getComponent<ParkourConfigNew>();
    // The ray can hit something on the masked layers that carries no config; it then counts as no
    // volume, and no wall jump is tried either.
    if (!config) {
        canClimb = false;
        hitConfig = false;
        return;
    }
    canClimb = true;
    hitConfig = config->climbOver;
    // Held, not pressed: a kept key vaults again at the next volume.
    if (!engine().input().key(eng::Key::Space) || climbing) return;
    // Turning "back" onto the surface normal makes forward point into the obstacle: a normal of
    // (-1, 0, 0) gives a body facing (1, 0, 0).
    endRot = eng::Quat::fromToRotation(eng::Vec3::back(), volume.normal);
    endPos = config->endPosition;
    // Set before the routine starts, since the held key would otherwise start another one on the
    // next frame.
    climbing = true;
    startRoutine(MoveObject(transform().position(), config->climbTime));
}

void ParkourControllerNew::nothingMarkedAhead(eng::Vec3 origin) {
    // This cast has no layer mask, so an ordinary wall can be hit. It takes a fresh key press,
    // unlike a vault.
    if (engine().part<eng::Physics>().raycast(origin, transform().forward(), distance, hit) &&
        engine().input().keyDown(eng::Key::Space) && controller->velMagnitude > kWallJumpSpeed)
        controller->JumpFromWall();
    hitConfig = false;
    canClimb = false;
}

eng::Routine ParkourControllerNew::MoveObject(eng::Vec3 sPos, float time) {
    const bool grounded = controller && controller->grounded;
    // In the air with a firearm in hand the vault is refused, and climbing is cleared so that a
    // later try can start. A missing motor counts as being in the air.
    if (!grounded && armed()) {
        climbing = false;
        co_return;
    }
    // The motor must not move the body while the routine places it; it is enabled again after the
    // glide.
    if (controller) controller->setEnabled(false);
    showBody(false);
    if (grounded && playerweapons && !playerweapons->holdsGadget() && armed()) {
        // The wait leaves time for the weapon to go before the turn begins. A gadget stays in
        // hand.
        playerweapons->putAwayAtOnce();
        co_await eng::seconds(kPutAwayWait);
    }
    if (codhealth) codhealth->ClimbEffect(1);

    // Each step starts from the rotation already reached, so the turn
    // converges faster than linearly; its last step lands on `endRot`.
    eng::Transform& body = transform();
    float rotTime = 0;
    eng::Quat turned;
    do {
        // With 0.1 s frames the first two factors are about 0.33 and 0.67, leaving about 0.67 and
        // then 0.22 of the turn.
        rotTime += engine().time().deltaTime * kTurnRate;
        body.setRotation(eng::slerp(body.rotation(), endRot, rotTime));
        turned = body.rotation();
        co_await eng::nextFrame();
    } while (rotTime < 1);

    // The yaw look sets the body's view again each frame; the glide keeps
    // the direction the turn ended in.
    const eng::Vec3 exit =
        body.position() + turned * eng::Vec3::forward() * endPos.z + turned * eng::Vec3::up() * endPos.y;
    // A glide of no length (or a negative one) arrives at once.
    const float rate = time > 0 ? 1 / time : 0;
    // Runs from 0 to 1 over the glide. For a body at (5, 0, 5) facing +z, an endPosition of (0,
    // 1.2, 2) puts the exit at (5, 1.2, 7).
    float t = 0;
    while (t < 1) {
        t = rate > 0 ? t + engine().time().deltaTime * rate : 1;
        // Starts from the position held when the vault was triggered, while the exit is measured
        // from where the body stands after the turn.
        body.setPosition(eng::lerp(sPos, exit, t));
        // With a time of 0.6 the effects come about 0.06 s into the glide. A glide that arrives at
        // once has t = 1 and still gets them.
        if (t > kEffectPoint && !once) {
            once = true;
            const eng::Vec3 at = body.position();
            // Airborne vaults get the sound without a camera effect.
            if (adjust.y > 0) {
                PlaySounds(vaultSound, at, kOverVolume);
            } else if (hitConfig) {
                if (codhealth) codhealth->ClimbEffect(2);
                PlaySounds(vaultSound, at, kOverVolume);
            } else {
                if (codhealth) codhealth->ClimbEffect(1);
                PlaySounds(vaultSound2, at, kOntoVolume);
            }
        }
        co_await eng::nextFrame();
    }

    climbing = false;
    // Rearmed here, or the next vault would be silent.
    once = false;
    if (controller) {
        controller->setEnabled(true);
        // Clears the motion the motor had before the vault, so it does not resume at the exit.
        controller->moveDirection = eng::Vec3::zero();
        controller->state = 1;
    }
    // The motor holds state 1 for 0.3 s and then returns to 0; the weapon and the hidden renderers
    // come back after that.
    co_await eng::seconds(kCrouchAfter);
    if (controller) controller->state = 0;
    if (playerweapons && !playerweapons->holdsGadget()) playerweapons->drawAgain();
    showBody(true);
}

eng::SoundEmitter* ParkourControllerNew::PlaySounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
    return eng::playClipAt(engine(), clip, position, volume);
}

// False without hands, so an unarmed setup may vault from the air.
bool ParkourControllerNew::armed() const {
    const PlayerHands* hands = playerweapons.get();
    return hands && hands->holdsFirearm();
}

void ParkourControllerNew::showBody(bool shown) {
    // Each renderer is optional; empty handles are skipped.
    for (eng::Renderer* r : {legs.get(), shadowLegs.get(), wep.get()})
        if (r) r->setEnabled(shown);
}

void ParkourControllerNew::fields(eng::FieldTable& t) {
    t.field<&ParkourControllerNew::hitConfig>("hitConfig");
    t.field<&ParkourControllerNew::canClimb>("canClimb");
    t.field<&ParkourControllerNew::climbing>("climbing");
    t.field<&ParkourControllerNew::once>("once");
    t.field<&ParkourControllerNew::endPos>("endPos");
    t.field<&ParkourControllerNew::endRot>("endRot");
    t.field<&ParkourControllerNew::distance>("distance");
    t.field<&ParkourControllerNew::layerMask>("layerMask");
    t.field<&ParkourControllerNew::controller>("controller");
    t.field<&ParkourControllerNew::codhealth>("codhealth");
    t.field<&ParkourControllerNew::playerweapons>("playerweapons");
    t.field<&ParkourControllerNew::vaultSound>("vaultSound");
    t.field<&ParkourControllerNew::vaultSound2>("vaultSound2");
    t.field<&ParkourControllerNew::vaultSound3>("vaultSound3");
    t.field<&ParkourControllerNew::adjust>("adjust");
    t.field<&ParkourControllerNew::cameraGO>("cameraGO");
    t.field<&ParkourControllerNew::legs>("legs");
    t.field<&ParkourControllerNew::shadowLegs>("shadowLegs");
    t.field<&ParkourControllerNew::wep>("wep");
}
