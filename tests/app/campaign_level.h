// The campaign's pieces placed into the game's own scene (content/scenes/
// game.json, built from the files) the way a level designer places them,
// so a campaign level can be played to its end:
//
//   Campaign Targets
//   ├─ Level <n> Start     raised 80 m into the sky, 25 m south of the
//   │                      level's first start (x, 80, -75); the level
//   │                      starts with the drop (`FlyAnimation`)
//   ├─ Level <n> Drop      the landing zone on the ground (x, 0, -62)
//   ├─ Level <n> Car       a buggy beside the landing zone (x + 4, 0, -60),
//   │                      facing the town
//   └─ Helicopter          one pad for every level at the town's edge
//                          (0, 0, -6), hidden until the last objective
//                          (the level flow's `m_HeliObj`)
//   PlayerController       gains the use ray (vehicles on layer 8), a
//                          parachute bone and the parachute template
//
// x = -40 + 10 n is the level's column of the game scene. The vehicles are
// those of tests/vehicles/vehicle_parts.h.
#pragma once

namespace eng {
class Engine;
}

namespace campaign_level {

// Adds the pieces to the game scene just built into `engine`.
void addCampaignPieces(eng::Engine& engine);

// Registers the content's scenes, the game scene (build index 1) with the
// pieces added.
void registerScenes(eng::Engine& engine);

}  // namespace campaign_level
