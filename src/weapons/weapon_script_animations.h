// The animation and sound driver of one firearm: the clips on the clip
// player of its own object and the sounds of its own emitter (also on its
// object) and of the reload emitter (on `soundGO`). The firearm calls it;
// clip names and sounds are editor data, and an empty clip name disables
// the operation that uses it.
//
// Between calls it keeps the weapon idling: whenever no clip plays it
// queues the idle clip (a launcher shows the loaded idle while its reserve
// is empty), except during a reload.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {
class ClipPlayer;
class SceneObject;
class SoundEmitter;
}  // namespace eng
class ScriptWeapon;

class WeaponScriptAnimations : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields, in the designer's order ------------------------------------
    eng::Name drawAnim, drawReturnAnim, fireAnim, reloadAnim, fireEmptyAnim, idleAnim;
    float drawAnimSpeed = 1, drawReturnSpeed = 1, reloadAnimSpeed = 1;
    eng::SoundClipRef fireSound;
    // Carries the reload emitter.
    eng::Handle<eng::SceneObject> soundGO;
    eng::SoundClipRef drawSound, reloadSound, outOfAmmo;
    // Shell-by-shell reload clips.
    eng::Name startReload, insertBullet, endReload;
    eng::SoundClipRef SGinsert, SGpump;
    eng::Handle<ScriptWeapon> weaponScript;
    // Idle with a round loaded (launchers).
    eng::Name idleLoadedAnim;
    eng::SoundClipRef audioShellEject;

    // --- Operations (the firearm) ----------------------------------------------------
    // Draw sound (0.7) and the draw clip from its start.
    void DrawWeapon();
    // Draw sound (0.7) and the put-down clip.
    void PutDownWeapon();
    // Cross-fade to the put-down clip at twice its speed.
    void QuickPutDownWeapon();
    // Reload sound on the reload emitter and the reload clip.
    void ReloadWeapon();
    // Shell by shell: the opening clip, one insert (clip queued, sound), the close.
    void ReloadStart();
    void InsertBullet();
    eng::Routine ReloadStop();
    // Back to idle after an interrupted reload, by fire mode.
    void ReturnReloading();
    // Everything stopped (an interrupted shell-by-shell reload).
    void ResetReloading();
    // The fire clip: restarted with a one-shot sound object (automatic), or
    // cross-faded to with the own emitter's sound (other modes).
    void PlayFireAnimAuto();
    void PlayFireAnimSemi();
    // The empty click, unless the fire clip still plays.
    void PlayOutOfAmmo();
    void PlayAudioEject();

    void onFirstFrame() override;
    void onFrame() override;

private:
    eng::ClipPlayer* clips() const;
    eng::SoundEmitter* ownEmitter() const;
    eng::SoundEmitter* reloadEmitter() const;
};
