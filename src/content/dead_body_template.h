// The body the player turns into at death, as a level designer builds it:
//
//   Player Dead Body        rigid body on a capsule the size of the player's
//   │                       mover: it takes the player's velocity and falls;
//   │                       the end-of-level fade that reports the death
//   └─ Camera Holder
//      └─ Camera Animations
//         └─ kickGO
//            └─ Main Camera tag "MainCamera": the view goes on from the body
//
// The parts carry the names of the player's parts (content/player_template.h),
// so the death's pose copy puts the view exactly where the player's was.
#pragma once

#include "engine/template.h"

namespace content {

eng::Template makeDeadBodyTemplate();

}  // namespace content
