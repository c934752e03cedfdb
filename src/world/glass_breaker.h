// A glass pane that shatters after enough hits or collisions: each takes 10
// from `health`, and the one that takes it below 0 breaks the pane (from 50,
// the sixth). A broken pane ignores further hits.
//
// Breaking hides the pane (its renderer and box collider are disabled),
// puts the shattered copy in its place, plays a break sound from the pane
// and removes the pane, with the copy parented under it, 5 s later.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

class glassBreaker : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Template brokenGlass;
    std::vector<eng::SoundClipRef> breakSounds;
    // Break on the next frame.
    bool Breakit = false;
    // Set to 50 again on the first frame.
    std::int32_t health = 50;

    // The amount is ignored: every hit counts the same.
    void ApplyDamage();
    void BreakerGlass();

    void onFirstFrame() override;
    void onFrame() override;
    void onCollisionEnter(const eng::Collision& c) override;

    static void answers(eng::AnswerTable& t);

private:
    void hit();
};
