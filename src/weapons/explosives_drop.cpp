/*
 * Runs the remote-charge gadget from a per-frame input pass that starts routines for tossing,
 * detonating, slashing and throwing. `activs` opens the input and `knifeOrGrenade` closes most of
 * it while another action has the gadget hidden; the routines set and clear these flags across
 * their waits, so the order of steps around each wait matters. Tossed charges are kept in a list
 * sized once at the start, which the detonation walks through. The animation component turns each
 * operation into a clip and a sound, and falls back to idle by itself.
 */
#include "weapons/explosives_drop.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/player_controller.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/explosions.h"
#include "weapons/throwables.h"
#include "weapons/weapon_run_pose.h"
#include "weapons/weapons_player.h"

namespace {
const eng::Name kActivateGadget{"ActivateGadget"};
const eng::Name kDeactivate{"Deactivate"};
const eng::Name kDrop{"Drop"};
const eng::Name kExpload{"Expload"};
const eng::Name kEventGrenadeThrow{"EventGrenadeThrow"};

const eng::Name kFire1{"Fire1"}, kFire2{"Fire2"};
constexpr std::string_view kMuzzleFlashName = "MuzzleFlash";
constexpr float kPressCooldown = 0.5f;
constexpr float kTossDelay = 0.17f;
constexpr float kDetonationStep = 0.1f;
constexpr float kPutAwayTime = 0.5f;
constexpr float kHideTime = 0.3f;
constexpr float kKickReturn = 7;

}  // namespace

void ExplosivesDrop::fields(eng::FieldTable& t) {
    t.field<&ExplosivesDrop::count>("count").atLeast(0);
    t.field<&ExplosivesDrop::explosive>("explosive");
    t.field<&ExplosivesDrop::spawn>("spawn");
    t.field<&ExplosivesDrop::dropped>("dropped");
    t.field<&ExplosivesDrop::dropCount>("dropCount");
    t.field<&ExplosivesDrop::canDrop>("canDrop");
    t.field<&ExplosivesDrop::dropTimer>("dropTimer");
    t.field<&ExplosivesDrop::dropTime>("dropTime");
    t.field<&ExplosivesDrop::pressTimer>("pressTimer");
    t.field<&ExplosivesDrop::activs>("activs");
    t.field<&ExplosivesDrop::pw>("pw");
    t.field<&ExplosivesDrop::C4Texture>("C4Texture");
    t.field<&ExplosivesDrop::kickGO>("kickGO");
    t.field<&ExplosivesDrop::ccontroller>("ccontroller");
    t.field<&ExplosivesDrop::explosivesScript>("explosivesScript");
    t.field<&ExplosivesDrop::crosshair>("crosshair");
    t.field<&ExplosivesDrop::animationScript>("animationScript");
    t.field<&ExplosivesDrop::GC>("GC");
    t.field<&ExplosivesDrop::mainCamera>("mainCamera");
    t.field<&ExplosivesDrop::knifeOrGrenade>("knifeOrGrenade");
}

void ExplosivesDrop::answers(eng::AnswerTable& t) {
    t.on<&ExplosivesDrop::ActivateGadget>(kActivateGadget);
    t.on<&ExplosivesDrop::Deactivate>(kDeactivate);
    t.on<&ExplosivesDrop::Drop>(kDrop);
    t.on<&ExplosivesDrop::Expload>(kExpload);
    t.on<&ExplosivesDrop::FastKnife>(weapon_routine::FastKnife);
    t.on<&ExplosivesDrop::EventGrenadeThrow>(kEventGrenadeThrow);
}

void ExplosivesDrop::onFirstFrame() {
    // Sized once, from the starting count; a negative count gives an empty list. Values loaded for
    // `dropped`, `activs` and `dropTimer` are replaced here.
    dropped.assign(static_cast<std::size_t>(std::max(count, 0)), {});
    activs = false;
    dropTimer = dropTime;
}

void ExplosivesDrop::onFrame() {
    const float dt = engine().time().deltaTime;
    if (activs) {
        readiness();
        // While `knifeOrGrenade` is set, `input` is skipped but the release of G below is still
        // watched. A false from `input` leaves before the cooldowns, which is what makes them
        // stand still during a run.
        if (!knifeOrGrenade && !input(dt)) return;
        const eng::Input& in = engine().input();
        // Testing for "not held" as well as "released this frame" catches a short tap: if G goes
        // up before `readyToThrow` is set, the throw starts as soon as it is. Repeated starts do
        // nothing while `throwing` is set.
        if (explosivesScript && explosivesScript->readyToThrow && (in.keyUp(eng::Key::G) || !in.key(eng::Key::G)))
            startRoutine(EventGrenadeThrow(2));
    }
    // Also reached while the gadget is put away, so a toss cooldown can run out before the next
    // draw.
    cooldowns(dt);
}

void ExplosivesDrop::readiness() {
    // Written again every frame while drawn, so clearing `knifeOrGrenade` is enough to give
    // running and switching back on the next frame.
    if (!knifeOrGrenade) {
        if (pw) pw->canSwitch = true;
        if (ccontroller) ccontroller->canRun = true;
        return;
    }
    if (ccontroller) {
        ccontroller->canRun = false;
        ccontroller->run = false;
    }
    if (pw) pw->canSwitch = false;
}

bool ExplosivesDrop::input(float dt) {
    if (ccontroller && ccontroller->running) return false;
    const eng::Input& in = engine().input();
    if (in.keyDown(eng::Key::Q)) startRoutine(FastKnife());
    if (in.keyDown(eng::Key::G) && explosivesScript && explosivesScript->canPull()) startRoutine(EventGrenadeThrow(1));
    if (in.buttonDown(kFire1) && canDrop) {
        // `canDrop` is left true here because `Drop` tests it before its first wait; `cooldowns`
        // clears it later in the frame.
        dropTimer = dropTime;
        startRoutine(Drop());
    }
    if (in.buttonDown(kFire2)) {
        // The timer limits the detonator clip and its sound, not the detonation below.
        if (pressTimer <= 0) {
            if (animationScript) animationScript->ActivateExplosives();
            pressTimer = kPressCooldown;
        }
        // Tosses fill the list from entry 0, so the first entry shows whether there is a charge to
        // set off.
        if (!dropped.empty() && dropped.front()) startRoutine(Expload());
    }
    if (kickGO) {
        eng::Transform& pivot = kickGO->transform();
        // Covers a share of the remaining rotation each frame, so the return slows as it nears
        // rest. At 60 frames a second the share is 7 / 60, about 12 %.
        pivot.setLocalRotation(eng::slerp(pivot.localRotation(), eng::Quat::identity(), kKickReturn * dt));
    }
    return true;
}

void ExplosivesDrop::cooldowns(float dt) {
    // A timer may end slightly below 0 and then stays there: 0.01 left minus a 0.016 frame gives
    // −0.006, which still counts as over.
    if (dropTimer > 0) dropTimer -= dt;
    if (pressTimer > 0) pressTimer -= dt;
    canDrop = dropTimer <= 0;
}

// --- Charges ------------------------------------------------------------------------------

eng::Routine ExplosivesDrop::Drop() {
    // Tested again here because "Drop" can also arrive as a message, without the test in `input`.
    if (count < 1 || !canDrop) co_return;
    if (animationScript) animationScript->DropExplosives();
    co_await eng::seconds(kTossDelay);
    // The list never grows, so the index is checked before use. The spawn pose is read after the
    // delay, so the charge leaves from where the hand is by then.
    if (explosive && spawn && dropCount >= 0 && dropCount < static_cast<int>(dropped.size())) {
        const eng::Transform& from = spawn->transform();
        dropped[static_cast<std::size_t>(dropCount)] = &engine().spawn(explosive, from.position(), from.rotation());
    }
    count -= 1;
    dropCount += 1;
}

eng::Routine ExplosivesDrop::Expload() {
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        // The wait comes before every entry, empty ones included: with five entries the third
        // charge goes off after about 0.3 s and the routine ends after about 0.5 s.
        co_await eng::seconds(kDetonationStep);
        if (eng::SceneObject* charge = dropped[i].get())
            if (auto* blast = charge->getComponent<ScripotExplosion>()) blast->Activate();
    }
    // The next toss starts at entry 0 again. `count` is not restored: after two of five tosses,
    // three charges remain.
    dropCount = 0;
    dropTimer = dropTime;
}

// --- Drawing and hiding -----------------------------------------------------------------------

void ExplosivesDrop::ActivateGadget() {
    // A second draw while already drawn would restart the draw clip, so it is ignored.
    if (activs) return;
    if (GC) GC->setEnabled(true);
    if (crosshair) crosshair->showCrosshair = false;
    RendererBool(true);
    if (animationScript) animationScript->DrawWeapon();
    activs = true;
    if (pw) {
        pw->switching = false;
        pw->canSwitch = true;
    }
    if (ccontroller) ccontroller->canRun = true;
}

eng::Routine ExplosivesDrop::Deactivate() {
    if (!activs) co_return;
    if (animationScript) animationScript->PutDownWeapon();
    co_await eng::seconds(kPutAwayTime);
    if (GC) GC->setEnabled(false);
    // Once this is clear, `readiness` no longer runs, so the `canSwitch = false` below is not
    // overwritten on the next frame.
    activs = false;
    if (pw) {
        pw->switching = false;
        pw->canSwitch = false;
    }
    // Hidden last, so the put-down clip is visible during the wait.
    RendererBool(false);
}

eng::Routine ExplosivesDrop::FastKnife() {
    // Hides at once; `DisableFunctionality` alone would leave the gadget visible for another 0.3
    // s.
    RendererBool(false);
    startRoutine(DisableFunctionality(kHideTime));
    if (mainCamera) mainCamera->send(msg::KnifeAttack);
    // Longer than the 0.3 s hide delay. A shorter wait would let the late hide in
    // `DisableFunctionality` undo the showing that follows.
    co_await eng::seconds(0.4f);
    startRoutine(EnableFunctionality());
}

eng::Routine ExplosivesDrop::EventGrenadeThrow(int status) {
    if (!explosivesScript) co_return;
    ScriptExplosives& throwables = *explosivesScript;
    if (status == 1) {
        startRoutine(DisableFunctionality(kHideTime));
        // Started on the throwables component, so the pull belongs to that object and not to the
        // gadget. `knifeOrGrenade` stays set until the throw has finished.
        throwables.startRoutine(throwables.Pull(1));
    } else if (status == 2 && !throwables.throwing) {
        throwables.startRoutine(throwables.Throw(2));
        // The gadget shows 1 s after the throw starts and takes input again about 1 s after that.
        co_await eng::seconds(1);
        startRoutine(EnableFunctionality());
    }
}

eng::Routine ExplosivesDrop::DisableFunctionality(float waitTime) {
    // Set before the wait, so input closes at once while the put-down clip still plays.
    knifeOrGrenade = true;
    if (animationScript) animationScript->QuickPutDownWeapon();
    co_await eng::seconds(waitTime);
    RendererBool(false);
}

eng::Routine ExplosivesDrop::EnableFunctionality() {
    if (ccontroller && ccontroller->onLadder) co_return;
    RendererBool(true);
    if (animationScript) animationScript->DrawWeapon();
    // Input stays closed for this second while the draw clip plays.
    co_await eng::seconds(1);
    knifeOrGrenade = false;
}

void ExplosivesDrop::RendererBool(bool status) {
    for (eng::Renderer* r : object().getComponentsInChildren<eng::Renderer>(true))
        if (r->object().name() != kMuzzleFlashName) r->setEnabled(status);
}

// --- C4AnimationScript ------------------------------------------------------------------------

void C4AnimationScript::sound(const eng::SoundClipRef& clip, float volume) const {
    // Without a sound object or emitter the operation is silent, but its clip still plays. All
    // sounds share one emitter, so a new one takes the place of the last.
    eng::SoundEmitter* emitter = soundGO ? soundGO->getComponent<eng::SoundEmitter>() : nullptr;
    if (!emitter) return;
    emitter->clip = clip;
    emitter->volume = volume;
    emitter->play();
}

void C4AnimationScript::DrawWeapon() {
    if (drawAnim.empty()) return;
    sound(drawSound, 0.7f);
    if (auto* clips = getComponent<eng::ClipPlayer>()) {
        // Rewound so that a draw shows the whole clip even when an earlier draw was cut short.
        clips->rewind(drawAnim);
        clips->setSpeed(drawAnim, drawAnimSpeed);
        clips->play(drawAnim);
    }
}

void C4AnimationScript::PutDownWeapon() {
    if (putDown.empty()) return;
    sound(drawSound, 0.7f);
    if (auto* clips = getComponent<eng::ClipPlayer>()) {
        clips->setSpeed(putDown, drawReturnSpeed);
        clips->play(putDown);
    }
}

void C4AnimationScript::QuickPutDownWeapon() {
    if (putDown.empty()) return;
    if (auto* clips = getComponent<eng::ClipPlayer>()) {
        // With the default return speed of 2 the clip runs at 4. No sound is played, unlike the
        // normal put-down.
        clips->setSpeed(putDown, drawReturnSpeed * 2);
        clips->crossFade(putDown, 0.3f);
    }
}

void C4AnimationScript::DropExplosives() {
    if (dropC4.empty()) return;
    sound(dropSound, 0.7f);
    if (auto* clips = getComponent<eng::ClipPlayer>()) clips->crossFade(dropC4, 0.3f);
}

void C4AnimationScript::ActivateExplosives() {
    if (activateC4.empty()) return;
    sound(activateSound, 0.4f);
    if (auto* clips = getComponent<eng::ClipPlayer>()) clips->crossFade(activateC4, 0.3f);
}

void C4AnimationScript::onFrame() {
    if (idleAnim.empty()) return;
    auto* clips = getComponent<eng::ClipPlayer>();
    // Waits for the current clip to end, so the toss, detonator and draw clips are not cut off and
    // need no step back to idle.
    if (clips && !clips->isPlaying()) clips->crossFade(idleAnim);
}

void C4AnimationScript::fields(eng::FieldTable& t) {
    t.field<&C4AnimationScript::drawAnim>("drawAnim");
    t.field<&C4AnimationScript::putDown>("putDown");
    t.field<&C4AnimationScript::idleAnim>("idleAnim");
    t.field<&C4AnimationScript::dropC4>("dropC4");
    t.field<&C4AnimationScript::activateC4>("activateC4");
    t.field<&C4AnimationScript::drawAnimSpeed>("drawAnimSpeed");
    t.field<&C4AnimationScript::drawReturnSpeed>("drawReturnSpeed");
    t.field<&C4AnimationScript::soundGO>("soundGO");
    t.field<&C4AnimationScript::dropSound>("dropSound");
    t.field<&C4AnimationScript::drawSound>("drawSound");
    t.field<&C4AnimationScript::activateSound>("activateSound");
}
