// The level's between-wave skill selection, as far as the player health
// reads it: its static instance and the second-life flag. The card panel,
// the deck and the other card flags grow around this class when the skill
// cards arrive; until then this is all of it.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

class SkillManager : public eng::Component {
public:
    // Set at creation by the first skill selection of a level; an instance
    // left over from an unloaded level reads as empty.
    static inline eng::Handle<SkillManager> Instance;

    // The rebirth card is taken and not yet used; the player health clears it
    // when it spends the second life.
    bool relifeState = false;

    void onCreate() override {
        if (!Instance) Instance = this;
    }
};
