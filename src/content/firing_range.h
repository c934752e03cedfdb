// The firing range: a headless scene where a fixed muzzle sweeps simple and
// penetrating bullets across every kind of target, for trying the combat
// components together and reading back what they did.
//
// A closed room (ground and walls), the muzzle in the middle of its near
// end, and an arc of targets in front of it, left to right: panels tagged
// "Untagged" and "Concrete", a ragdoll enemy, a "Wood" panel, two thin
// penetrable wood panels one behind the other, a "Metal" panel, a wooden
// crate that turns into a wreck, a "Glass" panel, a second ragdoll enemy, a
// "SentryGun" panel, a sentry gun, an "Enemy" panel, an enemy of the
// library's health, a metal locker that turns into a wreck, a self-healing
// pool and a panel of the unknown tag "Cardboard". The score manager keeps
// the score; the range's counters keep the rest.
//
// The muzzle fires every 0.025 s from 0.25 s on, alternating the bullet
// kinds, and sweeps 120° per pass, one pass at body height, the next at
// head height. It stops 2 s before the run ends so late score lands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

// A scene of the tools, outside the phone build's menu (0) and game (1).
inline constexpr int kFiringRangeScene = 100;

struct FiringRangeSettings {
    // How long the run will be; the muzzle stops 2 s before.
    float seconds = 20;
};

// Builds the range into the engine's current scene.
void buildFiringRange(eng::Engine& engine, const FiringRangeSettings& settings = {});
// Registers it as the scene kFiringRangeScene.
void registerFiringRange(eng::Engine& engine, const FiringRangeSettings& settings = {});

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
    std::array<std::int64_t, 6> impacts{}, marks{};
    double damage = 0;
    // The score the score manager reached.
    float score = 0;
    std::int64_t wrecks = 0;
    // Each damage receiver at the end, in placing order: "Crate: 20 hit
    // points", "Health pool: 70 of 90 hit points", "Sentry gun: gone".
    std::vector<std::string> receivers;
    double simulatedSeconds = 0;
};
// Reads the report from a range built by buildFiringRange.
FiringRangeReport readFiringRange(eng::Engine& engine);

}  // namespace content
