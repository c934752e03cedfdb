// The campaign's missing pieces placed into the game scene the way a level
// designer places them, so a campaign level can be played to its end:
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
namespace content {
struct GameScene;
}

namespace campaign_level {

// Adds the pieces to a built game scene.
void addCampaignPieces(eng::Engine& engine, content::GameScene& scene);

// Registers the main menu and the game scene with the pieces added.
void registerScenes(eng::Engine& engine);

}  // namespace campaign_level
