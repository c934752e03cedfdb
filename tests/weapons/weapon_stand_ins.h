// Components that stand in for what the weapons reach in the player's rig,
// shared by the weapons' scenes.
#pragma once

#include "engine/scene/engine.h"
#include "game/damage.h"

// Stands in for the slash hit on the main camera: counts the strokes it is sent.
struct KnifeLog : eng::Component {
    int strokes = 0;
    void KnifeAttack() { ++strokes; }
    static void answers(eng::AnswerTable& t) { t.on<&KnifeLog::KnifeAttack>(msg::KnifeAttack); }
};
