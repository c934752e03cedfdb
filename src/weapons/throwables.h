// The player's stock of one kind of hand-placed explosive, chosen by
// `explType`: hand grenades, claymore mines or sticky grenades, with one
// count (`grenadeCount`) shared by all kinds. It shows the kind's hand
// model, plays the pull and throw clips with their sounds and timings,
// throws the hand grenade with a force set by where the player looks (a
// third of it when looking steeply down), plants the claymore where a ray
// from `spawner` meets the ground within 5 units (or drops it from the air
// 0.3 s after spawning it there) and releases the sticky grenade, which
// flies by itself.
//
// One action at a time: Pull(1) → `pull` → `readyToThrow` → Throw(2) →
// `throwing` → idle. A hand grenade is ready 0.8 s after the pull starts,
// leaves the hand 0.6 s after the throw starts, and the throw ends 0.9 s
// after it started. The drawn firearm and the remote-charge gadget start
// both routines on the grenade key; the display reads the kind and count.
//
// Two variants share all of this:
// - ScriptExplosives, the one the rest of the game refers to, shows the count
//   in a UI text and makes a pull asked for during another one wait a frame;
// - Explosives draws the count as icons in the GUI pass, refuses a pull
//   asked for during another one, and its sticky-grenade throw plays the
//   clip, the sound and the count but releases nothing.
#pragma once

#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/template.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/ui/number_text.h"

namespace eng {
class ClipPlayer;
class SceneObject;
class UiText;
}  // namespace eng

// The kind of throwable in hand.
enum class Exposives : std::int32_t { NONE = 0, GRENADES = 1, CLAYMORE = 2, STICKY = 3 };
inline std::span<const eng::EnumName> enumNames(Exposives) {
    static constexpr eng::EnumName names[] = {{"NONE", static_cast<std::int64_t>(Exposives::NONE)},
                                              {"GRENADES", static_cast<std::int64_t>(Exposives::GRENADES)},
                                              {"CLAYMORE", static_cast<std::int64_t>(Exposives::CLAYMORE)},
                                              {"STICKY", static_cast<std::int64_t>(Exposives::STICKY)}};
    return names;
}

class ThrowableExplosives : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order --------------------------
    // `NONE` disables the grenade key.
    Exposives explType = Exposives::GRENADES;
    // The hand grenade (a rigid body) and the sticky grenade.
    eng::Template grenade;
    eng::Template stickyGrenade;
    // Where thrown grenades start; its forward axis is the throw direction.
    eng::Handle<eng::SceneObject> spawnPos;
    // Force factor of the next throw, set every frame while throwing.
    float throwForce = 0;
    float maxThrowForce = 0;
    eng::SoundClipRef throwSound;
    // Clip names of the pull and the throw, on both grenade hand models.
    eng::Name grenadePull{"GrenadePull"};
    eng::Name grenadeThrow{"GrenadeThrow"};
    // Items left of the kind in hand.
    int grenadeCount = 3;
    // The hand models carrying the clip players.
    eng::Handle<eng::SceneObject> grenadeAnimations;
    eng::Handle<eng::SceneObject> claymoreAnimations;
    eng::Handle<eng::SceneObject> stickGrenadeAnim;
    // The pull sound, also the claymore's plant sound.
    eng::SoundClipRef pullSound;
    int _event = 0;  // not read
    bool readyToThrow = false;
    bool pull = false;
    bool throwing = false;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;  // not read
    // The main camera: its forward axis sets the throw force.
    eng::Handle<eng::SceneObject> mainCamera;
    // The hand models whose renderers are shown during the action.
    eng::Handle<eng::SceneObject> claymoreGO;
    eng::Handle<eng::SceneObject> grenadeGO;
    eng::Handle<eng::SceneObject> stickGrenadeGO;
    // Clip names of taking out the claymore and of planting it.
    eng::Name claymoreDraw{"ClaymoreDraw"};
    eng::Name claymorePlant{"ClaymorePlant"};
    eng::Template claymore;
    // Above the ground in front of the player: the claymore is dropped from here.
    eng::Handle<eng::SceneObject> spawner;
    // Count icons of the GUI pass (Explosives).
    eng::TextureRef grenadeTexture;
    eng::TextureRef stickyTexture;
    eng::TextureRef claymoreTexture;

    // --- Operations --------------------------------------------------------------------
    // Acts only for status 1: takes out the item of `explType`.
    eng::Routine Pull(int status);
    // Acts only for status 2 and when not already throwing: throws or plants it.
    eng::Routine Throw(int status);
    // Shows or hides every renderer under `root`.
    void RendererBool(bool status, const eng::Handle<eng::SceneObject>& root);
    // Idle, with an item of a kind in hand: the grenade key may pull.
    bool canPull() const;

    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

protected:
    struct Variant {
        // A pull asked for during another one waits a frame (else it is refused).
        bool pullWaits;
        // The sticky-grenade throw releases a sticky grenade.
        bool releasesSticky;
    };
    explicit ThrowableExplosives(Variant v) : variant_(v) {}

private:
    eng::Routine throwGrenade();
    eng::Routine plantClaymore();
    eng::Routine throwSticky();
    // Spawns `t` at `spawnPos`'s pose; null without either.
    eng::SceneObject* spawnAtHand(const eng::Template& t);
    void playSound(const eng::SoundClipRef& sound, float volume);
    static eng::ClipPlayer* clipsOn(const eng::Handle<eng::SceneObject>& model);
    // Rewinds `clip` and plays it, or cross-fades to it.
    static void playFromStart(const eng::Handle<eng::SceneObject>& model, eng::Name clip, bool crossFade);
    static void fitClip(const eng::Handle<eng::SceneObject>& model, eng::Name clip, float speedPerLength);

    Variant variant_;
};

class ScriptExplosives : public ThrowableExplosives {
public:
    static void fields(eng::FieldTable& t);
    // The count display.
    eng::Handle<eng::UiText> grenadeText;

    ScriptExplosives() : ThrowableExplosives({.pullWaits = true, .releasesSticky = true}) {}
    void onFrame() override;

private:
    NumberText count_;
};

class Explosives : public ThrowableExplosives {
public:
    Explosives() : ThrowableExplosives({.pullWaits = false, .releasesSticky = false}) {}
    // One icon per item, up to three, at the bottom right; none at 0.
    void onGui() override;
};
