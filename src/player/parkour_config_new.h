// A parkour volume: the invisible box in front of an obstacle that tells the
// player's parkour controller where a vault over (or onto) it ends and how
// long the glide there takes.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class ParkourConfigNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Exit of the vault relative to the player: y rises along the player's
    // up axis, z advances along its forward axis (metres); x is not used.
    eng::Vec3 endPosition;
    // Seconds the glide to the exit takes.
    float climbTime = 0.6f;
    // Vaulted over rather than climbed onto: picks the sound and camera effect.
    bool climbOver = false;

    // Hides the volume's mesh in play.
    void onFirstFrame() override;
};
