// What the player's own movement asks of the weapons in its hands: a vault
// puts a held firearm away at once and draws it again after. The inventory
// (above the player, in the weapons) implements it, so the movement reaches
// it without depending on the weapons.
#pragma once

#include "engine/scene/component.h"

class PlayerHands : public eng::Component {
public:
    // A firearm (not the empty hand) is in the hand of a firearm slot.
    virtual bool holdsFirearm() const = 0;
    // The gadget slot is the one drawn.
    virtual bool holdsGadget() const = 0;
    // Puts the drawn weapon away at once.
    virtual void putAwayAtOnce() = 0;
    // Draws the drawn slot's firearm again.
    virtual void drawAgain() = 0;
};
