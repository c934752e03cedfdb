// How the motor hands its move to the ladder component while latched: after
// every frame on a ladder it sends "LadderUpdate" to its own object, and the
// ladder component there answers by climbing for that frame. The ladder owns
// the latching and calls the motor; the motor only asks, by name, so it
// needs nothing of the ladder's class.
#pragma once

#include "engine/core/name.h"

namespace msg {
// No value, to the player object: climb the latched ladder for this frame.
inline const eng::Name LadderUpdate{"LadderUpdate"};
}  // namespace msg
