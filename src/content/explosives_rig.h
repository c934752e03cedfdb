// The player's hand grenades until the level files carry the explosives:
// a throwables controller (three hand grenades) under the main camera with
// its throw point, the hand grenade and its explosion.
//
//   … Main Camera
//     └─ Throwables      ScriptExplosives with its emitter
//        └─ Throw Point  where the grenade leaves the hand
#pragma once

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class ScriptExplosives;

namespace content {

ScriptExplosives& addThrowables(eng::Engine& e, eng::SceneObject& mainCamera);

}  // namespace content
