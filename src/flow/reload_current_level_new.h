// The end of a level: the display is hidden, and after a wait the screen
// and the sound fade over a fixed time; then the outcome goes to the level
// flow, which opens the failure or the completion panel.
//
// It sits on the body that replaces the dead player, and the level flow
// adds it to itself once every objective is met. The fade image's alpha and
// the global volume both rise from 0 to 1 with the fade's progress. Every
// frame, while no completion is pending, the damage overlay is held at
// half alpha.
//
// Once the fade is full it reports every frame: a death while no failure is
// recorded, and a pending completion (after the failure, in the same frame).
// The level flow's flags make each report act once. Without a level flow
// nothing is reported; without a display nothing is hidden or coloured. A
// fade time of 0 or less is full at once.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

class HUDManager;

class ReloadCurrentLevelNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The first fade component that ran a frame.
    static inline eng::Handle<ReloadCurrentLevelNew> instance;

    // Seconds before the fade starts, and its length.
    float secBeforeFade = 1;
    float fadeTime = 5;
    // Fading.
    bool fadeIn = false;
    // Fade progress, 0 to 1.
    float tempTime = 0;
    // Seconds spent fading.
    float time = 0;
    // Looked up in the scene on the first frame when not set.
    eng::Handle<HUDManager> HUD;

    void onFirstFrame() override;
    void onFrame() override;

private:
    // Hides the display, waits `secBeforeFade`, starts the fade.
    eng::Routine hideAndWait();
    void fade(float dt);
};
