// The firing range's own pieces: the muzzle that fires on a schedule, and
// the counters that keep what happened for the summary. The counters only
// watch: they answer "ApplyDamage" beside the real receivers, or look at
// the objects they ride on, and change nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/damage.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/name.h"
#include "engine/template.h"

namespace eng {
class SceneObject;
}

namespace content {

inline constexpr std::size_t kSurfaceCount = 6;  // HitTypeBullet values

// Counts kept for the summary, on one object of the range.
class RangeTally : public eng::Component {
public:
    struct TagRow {
        eng::Name tag;
        std::int64_t hits = 0;
    };
    std::vector<TagRow> hitsByTag;  // in the order the targets were placed
    double damage = 0;
    // By HitTypeBullet: impact objects of simple bullets, marks of penetrating ones.
    std::array<std::int64_t, kSurfaceCount> impacts{}, marks{};
    std::int64_t wrecks = 0;
    // The targets with damage receivers, for their state at the end.
    std::vector<eng::Handle<eng::SceneObject>> receivers;
    std::vector<std::string> receiverNames;

    // The row for `tag`, added on first use; for building the scene.
    std::size_t rowFor(eng::Name tag);
    void hit(std::size_t row, float damage);
};

// On the root of a target: counts every "ApplyDamage" reaching it (the
// message travels upward, so hits on any of its colliders) under the tag
// the target had when placed, and logs the hit.
class TargetCounter : public eng::Component {
public:
    eng::Handle<RangeTally> tally;
    std::size_t row = 0;

    void ApplyDamage(float damage);

    static void answers(eng::AnswerTable& t);
};

// On spawned things the summary counts: an impact object (its surface is
// fixed), a bullet mark (its surface is read back from the texture
// BulletMarksNew chose and, for the shared transparent one, from the tag of
// the object it sticks to) or a wreck. Counted once, at its first frame, or
// when it goes before that (a mark on a prop that disappears).
class SpawnCounter : public eng::Component {
public:
    enum class Kind : std::uint8_t { Impact, Mark, Wreck };
    eng::Handle<RangeTally> tally;
    Kind kind = Kind::Impact;
    HitTypeBullet surface = HitTypeBullet::CONCRETE;  // impacts only

    void onFirstFrame() override;
    void onDestroy() override;

private:
    void count();
    HitTypeBullet markSurface() const;
    bool counted_ = false;
};

// A fixed muzzle sweeping its aim across the range on a schedule: each pass
// turns the yaw from one end to the other (and back on the next pass), one
// shot per step; shots alternate between the simple and the penetrating
// bullet; passes take the pitches in turn. Each shot spawns the bullet at
// the muzzle along the shot and sends "SetUp".
class RangeMuzzle : public eng::Component {
public:
    eng::Template simpleBullet, penetratingBullet;
    float firstShotAt = 0.25f;  // game time
    float ceaseFireAt = 0;      // game time; no shot from then on
    float interval = 0.025f;    // seconds between shots
    float yawFrom = -60, yawTo = 60, yawStep = 1.25f;
    std::vector<float> pitches{0};  // degrees, positive down
    // Ballistics of both bullets.
    float damage = 20, impactForce = 40, spread = 1.5f, speed = 250, gravity = 9.81f;
    float maxHits = 3;  // penetration budget

    std::int64_t simpleShots = 0, penetratingShots = 0;

    void onFrame() override;

private:
    void fire();
    std::int64_t shot_ = 0;
};

}  // namespace content
