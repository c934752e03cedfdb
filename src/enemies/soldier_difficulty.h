// A level's difficulty for its soldiers: placed on the object that holds
// the level's soldiers (or any object above them), it overrides their
// template's reaction time, aim error and bullet damage when they first
// act. A value below 0 keeps the template's. How many soldiers a level
// fields is the number it places.
#pragma once

#include "engine/scene/component.h"

class SoldierDifficulty : public eng::Component {
public:
    // Seconds from seeing the player to the first shot.
    float reactionTime = -1;
    // Half-angle of the cone a shot may stray in, degrees.
    float aimError = -1;
    // Damage of each bullet.
    float damage = -1;

    static void fields(eng::FieldTable& t);
};
