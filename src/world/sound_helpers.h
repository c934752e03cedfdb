// Small sound components that designers put on props and template objects.
//
// Where one plays a random clip of a list, the clip is drawn uniformly from
// the whole list; an empty list plays nothing. The one-shot sounds of the
// bullet whiz and the shell casings follow the time scale (see
// slowed_one_shot.h); the others play on the object's own sound emitter.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "world/slowed_one_shot.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

// A passing bullet's whiz: anything but the player entering the trigger
// volume plays a random whiz here at volume 0.3.
class PlayAudioNew : public SlowedOneShotSounds {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::SoundClipRef> bulletWhizSound;

    void onTriggerEnter(eng::Collider& other) override;
};

// Plays `playSound` on its emitter on the first frame.
class PlaySoundNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::SoundClipRef playSound;

    void onFirstFrame() override;
};

// Plays a random clip of `bulletSounds` on its emitter on the first frame;
// the object is removed 10 s later.
class RandomSoundNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::SoundClipRef> bulletSounds;
    // Not read.
    float audioRicochetteLength = 0.2f;

    void onFirstFrame() override;
};

// Plays a random clip of `hitSounds` on its emitter whenever anything enters
// its trigger volume.
class TriggerPlaySoundNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::SoundClipRef> hitSounds;

    void onTriggerEnter(eng::Collider& other) override;
};

// A spent shell casing: the first time it hits the object named "Ground" a
// random drop sound plays at volume 0.7 and the component switches itself
// off, so a bouncing shell is heard once. The casing is removed 10 s after
// its first frame.
class PlayShellDropSoundNew : public SlowedOneShotSounds {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::SoundClipRef> shellDropSound;
    bool once = false;

    void onFirstFrame() override;
    void onCollisionEnter(const eng::Collision& c) override;
};

// On the first frame: plays a random clip of `anim` on its clip player;
// 0.4 s later plays `shellHit` 5 units along +X from here at volume 0.2 and
// removes `shellObj`.
class PlayRandomAnimationsNew : public SlowedOneShotSounds {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::AnimationClipRef> anim;
    eng::Handle<eng::SceneObject> shellObj;
    eng::SoundClipRef shellHit;

    void onFirstFrame() override;

private:
    eng::Routine playThenDrop();
};
