// The opened parachute (spawned by the player motor on its bone). As soon
// as it exists it plays its opening sound, meets the level's parachute
// objective, hides the jump hint and widens the view to 700 m; on
// "parachuteDestroy" (the motor released it on landing) it plays the
// release sound, narrows the view back to 150 m and is removed 2.5 s later.
#pragma once

#include "engine/core/assets.h"
#include "engine/scene/component.h"

class ParachuteScriptNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::SoundClipRef open;
    eng::SoundClipRef detach;

    void parachuteDestroy();

    void onFirstFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    void play(const eng::SoundClipRef& clip);
    // The main camera's far clip distance, and the world's usual gravity.
    void setView(float farClip);
};
