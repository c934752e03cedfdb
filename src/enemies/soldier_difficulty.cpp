/*
 * Lists the three difficulty numbers that a content file may set, under their member names.
 */
#include "enemies/soldier_difficulty.h"

#include "engine/scene/field_table.h"

void SoldierDifficulty::fields(eng::FieldTable& t) {
    t.field<&SoldierDifficulty::reactionTime>("reactionTime");
    t.field<&SoldierDifficulty::aimError>("aimError");
    t.field<&SoldierDifficulty::damage>("damage");
}
