// The mission briefing of the chosen level: every frame its objective text
// shows the entry of `LevelStatements` at the level number stored under
// "SelectedLevel", so a change of the key shows at once. A briefing is
// written on one line in the level data: each backslash followed by the
// letter n in it becomes a line break. A level without an entry leaves the
// text as it is. The window's close button (closebtn) hides it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class UiText;
}  // namespace eng

class renwu : public eng::Component {
public:
    // The briefing window.
    eng::Handle<eng::SceneObject> Iamgeobj;
    // One briefing per level number.
    std::vector<std::string> LevelStatements;
    eng::Handle<eng::UiText> MissionText;  // not read
    eng::Handle<eng::UiText> MissionObjectiveText;

    void closebtn();

    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    // The briefing the text was last made from.
    std::string shownSource_;
    int shownLevel_ = -1;
};
