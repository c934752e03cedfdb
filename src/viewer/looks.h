// How a thing looks when its material says nothing: no model or texture of
// the game exists, so a renderer whose material is the plain white default
// is coloured by what it is. In this order:
// - a part of an enemy (an object tagged "Enemy", or under one) by the enemy's
//   kind, a word of its topmost "Enemy" object's name ("Zombie", "Boss",
//   "Soldier"), and the part's name ("Head", "Arm", "Leg", else the body);
// - a word of the object's own name ("Ground", "Hedge", "Crate", "Buggy", "Wheel",
//   "Skull", "Shell", "Door", a weapon's "Pickup", ...);
// - its tag, as the surfaces are tagged for their impacts ("Concrete",
//   "Wood", "Metal", "Glass", "Ladder").
// Anything else keeps the material's colour.
#pragma once

#include "engine/core/math.h"

namespace eng {
class SceneObject;
}

namespace viewer {

eng::Color lookOf(const eng::SceneObject& object, eng::Color material);

// The colour of a particle effect, by a word of its object's name ("Blood",
// "Smoke", "Spark", "Dust", "Explosion", "Fire"...).
eng::Color particleLookOf(const eng::SceneObject& object);

}  // namespace viewer
