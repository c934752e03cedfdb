/*
 * Plays a firearm's clips and sounds on request and fills the pauses with an idle clip. Each
 * operation first checks its clip name, then looks up the clip player and emitters anew, skipping
 * whichever is absent. `onFirstFrame` makes the idle clips loop, which lets `onFrame` detect a
 * pause simply by nothing playing. The state of the firearm in `weaponScript` decides which idle
 * fits and whether a reload holds it back.
 */
#include "weapons/weapon_script_animations.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/script_weapon.h"

namespace {

// The clip layer of the shell-by-shell closing clip, so it plays over the inserts.
constexpr int kEndReloadLayer = 5;

// The clip and volume are written to the emitter itself and stay there after the call, so they
// must be set before it is started.
void playOn(eng::SoundEmitter* emitter, const eng::SoundClipRef& sound, float volume) {
    if (!emitter) return;
    emitter->clip = sound;
    emitter->volume = volume;
    emitter->play();
}

void stop(eng::SoundEmitter* emitter) {
    if (emitter) emitter->stop();
}

}  // namespace

eng::ClipPlayer* WeaponScriptAnimations::clips() const { return getComponent<eng::ClipPlayer>(); }

eng::SoundEmitter* WeaponScriptAnimations::ownEmitter() const { return getComponent<eng::SoundEmitter>(); }

// Without `soundGO` this gives null, which `playOn` and `stop` both accept.
eng::SoundEmitter* WeaponScriptAnimations::reloadEmitter() const {
    return soundGO ? soundGO->getComponent<eng::SoundEmitter>() : nullptr;
}

void WeaponScriptAnimations::DrawWeapon() {
    if (drawAnim.empty()) return;
    // Silences a reload sound still running from before the weapon was put away.
    stop(reloadEmitter());
    playOn(ownEmitter(), drawSound, 0.7f);
    if (eng::ClipPlayer* c = clips()) {
        c->rewind(drawAnim);
        c->setSpeed(drawAnim, drawAnimSpeed);
        c->play(drawAnim);
    }
}

// Uses the draw sound for putting away too; there is no separate one.
void WeaponScriptAnimations::PutDownWeapon() {
    if (drawReturnAnim.empty()) return;
    playOn(ownEmitter(), drawSound, 0.7f);
    if (eng::ClipPlayer* c = clips()) {
        c->setSpeed(drawReturnAnim, drawReturnSpeed);
        c->play(drawReturnAnim);
    }
}

void WeaponScriptAnimations::QuickPutDownWeapon() {
    if (drawReturnAnim.empty()) return;
    if (eng::ClipPlayer* c = clips()) {
        // A `drawReturnSpeed` of 1.5 plays at 3 here. `PutDownWeapon` sets the plain speed again
        // before it plays the same clip. No sound is started in this variant.
        c->setSpeed(drawReturnAnim, drawReturnSpeed * 2);
        c->crossFade(drawReturnAnim, 0.3f);
    }
}

void WeaponScriptAnimations::ReloadWeapon() {
    if (reloadAnim.empty()) return;
    playOn(reloadEmitter(), reloadSound, 1);
    if (eng::ClipPlayer* c = clips()) {
        c->setSpeed(reloadAnim, reloadAnimSpeed);
        c->play(reloadAnim);
    }
}

void WeaponScriptAnimations::ReloadStart() {
    if (startReload.empty()) return;
    if (eng::ClipPlayer* c = clips()) {
        c->rewind(startReload);
        c->play(startReload);
    }
}

void WeaponScriptAnimations::InsertBullet() {
    if (insertBullet.empty()) return;
    if (eng::ClipPlayer* c = clips()) {
        c->rewind(insertBullet);
        // Queued instead of played at once, so the insert follows the clip under way, such as the
        // opening one, and does not cut it off.
        c->queue(insertBullet);
    }
    if (eng::SoundEmitter* own = ownEmitter()) own->playOneShot(SGinsert, 1);
}

eng::Routine WeaponScriptAnimations::ReloadStop() {
    // An empty name ends the routine before the wait, so the pump sound is skipped as well.
    if (endReload.empty()) co_return;
    if (eng::ClipPlayer* c = clips()) {
        c->setSpeed(endReload, 2);
        c->play(endReload);
    }
    // Delays the pump sound until the closing clip, running at double speed, is under way.
    co_await eng::seconds(0.2f);
    playOn(ownEmitter(), SGpump, 1);
}

// An empty `idleAnim` turns off every branch, including the sound stops. A missing `weaponScript`
// counts as `NoWeapon` and takes the last branch.
void WeaponScriptAnimations::ReturnReloading() {
    if (idleAnim.empty()) return;
    eng::ClipPlayer* c = clips();
    const FireModeGun mode = weaponScript ? weaponScript->typeOfFireMode : FireModeGun::NoWeapon;
    if (mode == FireModeGun::Shotgun) {
        // The shotgun keeps its current clip; just the reload sound ends.
        stop(reloadEmitter());
    } else if (mode == FireModeGun::Launcher) {
        // The launcher mode can come only from a set `weaponScript`, so it is used here without
        // another test.
        if (weaponScript->bulletsLeft > 0) {
            if (c) c->crossFade(idleAnim, 0.01f);
            stop(ownEmitter());
        } else {
            if (c && !idleLoadedAnim.empty()) c->crossFade(idleLoadedAnim, 0.5f);
            stop(reloadEmitter());
        }
    } else {
        if (c) c->crossFade(idleAnim, 0.2f);
        stop(reloadEmitter());
    }
}

void WeaponScriptAnimations::ResetReloading() {
    stop(ownEmitter());
    stop(reloadEmitter());
    if (eng::ClipPlayer* c = clips()) {
        // With nothing playing afterwards, `onFrame` can queue the idle clip again. The insert
        // clip is rewound so that the next reload begins at its start.
        c->stop();
        if (!insertBullet.empty()) c->rewind(insertBullet);
    }
}

void WeaponScriptAnimations::PlayFireAnimAuto() {
    if (fireAnim.empty()) return;
    if (eng::ClipPlayer* c = clips()) {
        // In rapid fire the previous shot's clip may still be running; rewinding shows each shot
        // from its start.
        c->rewind(fireAnim);
        c->play(fireAnim);
    }
    // The sound is played at a position in the world, not on the own emitter, so quick shots don't
    // replace one another's sound there.
    eng::playClipAt(engine(), fireSound, transform().position(), 1, engine().time().timeScale);
}

void WeaponScriptAnimations::PlayFireAnimSemi() {
    if (fireAnim.empty()) return;
    // Fades in over 0.1 s without a rewind, unlike the automatic variant.
    if (eng::ClipPlayer* c = clips()) c->crossFade(fireAnim, 0.1f);
    playOn(ownEmitter(), fireSound, 1);
}

void WeaponScriptAnimations::PlayOutOfAmmo() {
    if (fireEmptyAnim.empty()) return;
    eng::ClipPlayer* c = clips();
    // Returns before the click as well, so the last shot is neither cut short nor covered.
    if (c && !fireAnim.empty() && c->isPlaying(fireAnim)) return;
    eng::playClipAt(engine(), outOfAmmo, transform().position());
    if (c) {
        c->rewind(fireEmptyAnim);
        c->play(fireEmptyAnim);
    }
}

void WeaponScriptAnimations::PlayAudioEject() {
    if (eng::SoundEmitter* own = ownEmitter()) own->playOneShot(audioShellEject, 1);
}

// Loops the idle clips, so once one has started `isPlaying()` stays true and `onFrame` does not
// queue it again. The layer is raised for shotguns alone.
void WeaponScriptAnimations::onFirstFrame() {
    eng::ClipPlayer* c = clips();
    if (!c) return;
    for (eng::Name looping : {idleAnim, idleLoadedAnim})
        if (eng::ClipState* s = looping.empty() ? nullptr : c->findState(looping)) s->wrap = eng::Wrap::Loop;
    if (weaponScript && weaponScript->typeOfFireMode == FireModeGun::Shotgun && !endReload.empty())
        if (eng::ClipState* s = c->findState(endReload)) s->layer = kEndReloadLayer;
}

void WeaponScriptAnimations::onFrame() {
    if (idleAnim.empty()) return;
    eng::ClipPlayer* c = clips();
    // `isPlaying()` without a name asks about any clip, so a fire, draw or reload clip holds the
    // idle back until it ends.
    if (!c || c->isPlaying()) return;
    if (weaponScript && weaponScript->typeOfFireMode == FireModeGun::Launcher) {
        // The choice follows the reserve, not the rounds in the weapon: a reserve of 0 shows
        // `idleLoadedAnim`.
        const eng::Name idle = weaponScript->numberOfClips == 0 ? idleLoadedAnim : idleAnim;
        if (!idle.empty()) c->queue(idle, 0.3f);
    } else if (!weaponScript || !weaponScript->reloading) {
        // Held back while `reloading`, because the idle would otherwise slip into the gaps between
        // the shell-by-shell clips.
        c->queue(idleAnim, 0.8f);
    }
}

void WeaponScriptAnimations::fields(eng::FieldTable& t) {
    t.field<&WeaponScriptAnimations::drawAnim>("drawAnim");
    t.field<&WeaponScriptAnimations::drawReturnAnim>("drawReturnAnim");
    t.field<&WeaponScriptAnimations::fireAnim>("fireAnim");
    t.field<&WeaponScriptAnimations::reloadAnim>("reloadAnim");
    t.field<&WeaponScriptAnimations::fireEmptyAnim>("fireEmptyAnim");
    t.field<&WeaponScriptAnimations::idleAnim>("idleAnim");
    t.field<&WeaponScriptAnimations::drawAnimSpeed>("drawAnimSpeed");
    t.field<&WeaponScriptAnimations::drawReturnSpeed>("drawReturnSpeed");
    t.field<&WeaponScriptAnimations::reloadAnimSpeed>("reloadAnimSpeed");
    t.field<&WeaponScriptAnimations::fireSound>("fireSound");
    t.field<&WeaponScriptAnimations::soundGO>("soundGO");
    t.field<&WeaponScriptAnimations::drawSound>("drawSound");
    t.field<&WeaponScriptAnimations::reloadSound>("reloadSound");
    t.field<&WeaponScriptAnimations::outOfAmmo>("outOfAmmo");
    t.field<&WeaponScriptAnimations::startReload>("startReload");
    t.field<&WeaponScriptAnimations::insertBullet>("insertBullet");
    t.field<&WeaponScriptAnimations::endReload>("endReload");
    t.field<&WeaponScriptAnimations::SGinsert>("SGinsert");
    t.field<&WeaponScriptAnimations::SGpump>("SGpump");
    t.field<&WeaponScriptAnimations::weaponScript>("weaponScript");
    t.field<&WeaponScriptAnimations::idleLoadedAnim>("idleLoadedAnim");
    t.field<&WeaponScriptAnimations::audioShellEject>("audioShellEject");
}
