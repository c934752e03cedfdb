// The firing range's own pieces (content/scenes/firing_range.json): the
// muzzle that fires on a schedule, the explosive stands' mover and
// detonator, and the counters that keep what happened for the range
// command's summary. The counters only watch: they answer
// "ApplyDamage" beside the real receivers, or look at the objects they ride
// on, and change nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"
#include "game/damage.h"

namespace eng {
class Engine;
class FieldTable;
class SceneObject;
}  // namespace eng
class ScripotExplosion;

namespace app {

inline constexpr std::size_t kSurfaceCount = 6;  // HitTypeBullet values

// Counts kept for the summary, on one object of the range.
class RangeTally : public eng::Component {
public:
    // Editor fields: the tags of the summary's rows, in order (a row stays
    // even at 0 hits), and the targets whose damage receivers it reports.
    std::vector<eng::Name> tags;
    std::vector<eng::Handle<eng::SceneObject>> receivers;

    struct TagRow {
        eng::Name tag;
        std::int64_t hits = 0;
    };
    std::vector<TagRow> hitsByTag;
    double damage = 0;
    // By HitTypeBullet: impact objects of simple bullets, marks of penetrating ones.
    std::array<std::int64_t, kSurfaceCount> impacts{}, marks{};
    std::int64_t wrecks = 0;
    // Explosions spawned (the range's explosion templates count themselves).
    std::int64_t blasts = 0;
    // The receivers' names as built, for those gone by the end.
    std::vector<std::string> receiverNames;

    void onCreate() override;
    // The row for `tag`, added on first use.
    std::size_t rowFor(eng::Name tag);
    void hit(std::size_t row, float damage);

    static void fields(eng::FieldTable& t);
};

// On the root of a target: counts every "ApplyDamage" reaching it (the
// message travels upward, so hits on any of its colliders) under the tag
// the target had when built, and logs the hit.
class TargetCounter : public eng::Component {
public:
    eng::Handle<RangeTally> tally;

    void onCreate() override;
    void ApplyDamage(float damage);

    static void fields(eng::FieldTable& t);
    static void answers(eng::AnswerTable& t);

private:
    std::size_t row_ = 0;
};

// On spawned things the summary counts: an impact object (its surface is
// fixed), a bullet mark (its surface is read back from the texture
// BulletMarksNew chose and, for the shared transparent one, from the tag of
// the object it sticks to) or a wreck. Counted once into the scene's
// RangeTally, at its first frame, or when it goes before that (a mark on a
// prop that disappears).
class SpawnCounter : public eng::Component {
public:
    // A blast also writes a log line with where it went off.
    enum class Kind : std::uint8_t { Impact, Mark, Wreck, Blast };
    Kind kind = Kind::Impact;
    HitTypeBullet surface = HitTypeBullet::CONCRETE;  // impacts only

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    static void fields(eng::FieldTable& t);
    friend std::span<const eng::EnumName> enumNames(Kind);

private:
    void count();
    HitTypeBullet markSurface() const;
    eng::Handle<RangeTally> tally_;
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
    static void fields(eng::FieldTable& t);

private:
    void fire();
    std::int64_t shot_ = 0;
};

// On the root of an explosive stand: counts every "ApplyDamage" that
// reaches anything under it (the message travels upward, so blast damage on
// its targets and on its explosives), logs each, and watches its explosives
// go: one that is gone has gone off.
class ExplosiveStand : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> explosives;

    std::int64_t hits = 0;
    double damage = 0;

    void ApplyDamage(float amount);
    // The explosives gone by now.
    std::size_t gone() const;

    static void fields(eng::FieldTable& t);
    static void answers(eng::AnswerTable& t);
};

// Moves its object at `velocity` (units per second) from `startAt` for
// `duration` seconds of game time; with a kinematic body, what it carries or
// pushes moves along.
class RangeMover : public eng::Component {
public:
    eng::Vec3 velocity;
    float startAt = 0;
    float duration = 0;

    void onFrame() override;
    static void fields(eng::FieldTable& t);
};

// Sets off the placed charges at `at` (game time), `interval` seconds apart,
// as the remote-charge gadget's detonator does.
class RangeDetonator : public eng::Component {
public:
    std::vector<eng::Handle<ScripotExplosion>> charges;
    float at = 0;
    float interval = 0.1f;

    void onFirstFrame() override;
    static void fields(eng::FieldTable& t);

private:
    eng::Routine detonate();
};

// What the range kept, read from the scene.
struct FiringRangeReport {
    std::int64_t simpleShots = 0, penetratingShots = 0;
    // Hits on the placed objects (targets, walls, ground; not the wrecks) by
    // the tag they were placed with.
    struct TagHits {
        std::string tag;
        std::int64_t hits = 0;
    };
    std::vector<TagHits> hitsByTag;
    std::int64_t hits = 0;
    // By HitTypeBullet: impact objects of simple bullets, marks of penetrating ones.
    std::array<std::int64_t, kSurfaceCount> impacts{}, marks{};
    double damage = 0;
    // The score the score manager reached.
    float score = 0;
    std::int64_t wrecks = 0;
    std::int64_t blasts = 0;
    // Each explosive stand, in scene order: "Grenade Stand: 1 of 1
    // explosives gone, 4 hits, 212 damage".
    std::vector<std::string> stands;
    // Each damage receiver at the end, in the tally's order: "Crate: 20 hit
    // points", "Health pool: 70 of 90 hit points", "Sentry gun: gone".
    std::vector<std::string> receivers;
    double simulatedSeconds = 0;
};
// Reads the report from the range scene in `engine`.
FiringRangeReport readFiringRange(eng::Engine& engine);

}  // namespace app
